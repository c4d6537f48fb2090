/*
 * Builds the menu bar and the scrolled client area, then turns messages into work on frames. View
 * commands are tried first and act on one shown frame; references go to a loader, made together
 * with the picture cache on first use, which hands decoded pictures back for AddFrames to wrap in
 * frames. The View choices live in `settings`, from which the menu marks, the open frames and the
 * file are updated. Budget, roster and startup images are read only when the loader is made, so
 * setting them later has no effect.
 */
#include "PictavoWindow.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "AppDefs.h"
#include "Application.h"
#include "BitmapView.h"
#include "DecodePool.h"
#include "DisplayName.h"
#include "FilePanel.h"
#include "KeyLabelMenuItem.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MDIViewMenu.h"
#include "MemoryBudget.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "PictavoClientView.h"
#include "Picture.h"
#include "PictureCache.h"
#include "PictureLoader.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "StartupLoader.h"
#include "TranslatorRoster.h"
#include "ViewInputFilter.h"

namespace {

// Every new frame starts here; frames opened one after another lie on top of each other.
const BRect kNewFrame(30, 50, 40, 60);

// The Window menu is the bar's second item.
constexpr int32 kWindowMenuIndex = 1;

// Whether the frame is on screen: not minimized, nor behind a maximized one.
bool IsShown(const CMDIView* frame) {
    return frame != nullptr && !frame->IsHidden();
}

}  // namespace

CPictavoWindow::CPictavoWindow(BRect frame)
    : BWindow(frame, "MDI Pictavo", B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE),
      clientView(nullptr),
      viewCommands(nullptr),
      pictureBudget(MemoryBudget()),
      roster(BTranslatorRoster::Default()) {
    auto* menuBar = new BMenuBar(BRect(0, 0, 0, 0), "MainMenuBar",
                                 B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    AddChild(menuBar);
    SetKeyMenuBar(menuBar);

    // The right and bottom strips are the scroll bars' room.
    const BRect bar = menuBar->Bounds();
    // Height() is bottom minus top, one less than the rows covered: a bar with a Height() of 18
    // fills rows 0 to 18, so the client area starts at 19.
    const BRect clientFrame(0, bar.Height() + 1, frame.Width() - B_V_SCROLL_BAR_WIDTH,
                            frame.Height() - B_H_SCROLL_BAR_HEIGHT);
    clientView =
        new CPictavoClientView(clientFrame, "ClientView", B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS);
    auto* scrollView =
        new BScrollView("MDIScroller", clientView, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER);

    // Until here viewCommands held null. The client view has to exist before this and before the
    // menus, two of which take it as their target.
    viewCommands = CPictureViewCommands(clientView);
    menuBar->AddItem(BuildFileMenu());
    // Has to stay the second menu added: MenusBeginning looks it up by kWindowMenuIndex, which
    // counts from 0.
    menuBar->AddItem(BuildWindowMenu());
    menuBar->AddItem(BuildViewMenu());
    AddChild(scrollView);
    inputFilter = std::make_unique<CViewInputFilter>(this, clientView);
    AddCommonFilter(inputFilter.get());
}

// The loader goes first: it is one of the window's handlers.
CPictavoWindow::~CPictavoWindow() {
    if (loader != nullptr)
        RemoveHandler(loader.get());
    // The members are destroyed after this body but before the BWindow part, so the filter is
    // taken off while it still exists.
    RemoveCommonFilter(inputFilter.get());
}

BMenu* CPictavoWindow::BuildFileMenu() {
    auto* menu = new BMenu("File", B_ITEMS_IN_COLUMN);
    menu->AddItem(new BMenuItem("Open...", new BMessage(MSG_FILE_OPEN), 'O', 0));
    closeItem = new BMenuItem("Close", new BMessage(MDI_MSG_CLOSE_ACTIVE), 'W', 0);
    // The client view carries out the close itself; the other items of this menu go to the window.
    closeItem->SetTarget(clientView);
    menu->AddItem(closeItem);
    menu->AddSeparatorItem();
    // Arrives at the window as a quit request, so it ends in QuitRequested just as closing the
    // window does.
    menu->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q', 0));
    return menu;
}

// The fixed items hold no separator: the menu's frame list starts at the first one. The client
// view's key filter takes Ctrl+Tab and Ctrl+Shift+Tab and sends the same commands.
BMenu* CPictavoWindow::BuildWindowMenu() {
    auto* menu = new CMDIViewMenu(clientView, "Window", B_ITEMS_IN_COLUMN);
    menu->AddItem(
        new CKeyLabelMenuItem("Next window", new BMessage(MDI_MSG_ACTIVATE_NEXT), "Ctrl+Tab"));
    menu->AddItem(new CKeyLabelMenuItem("Previous window", new BMessage(MDI_MSG_ACTIVATE_PREVIOUS),
                                        "Ctrl+Shift+Tab"));
    // The menu holds the items; these pointers are kept so that MenusBeginning and MenusEnded can
    // switch them.
    arrangeItems = {new BMenuItem("Tile vertical", new BMessage(MDI_MSG_TILE_VERTICAL)),
                    new BMenuItem("Tile horizontal", new BMessage(MDI_MSG_TILE_HORIZONTAL)),
                    new BMenuItem("Stack", new BMessage(MDI_MSG_STACK))};
    for (BMenuItem* item : arrangeItems)
        menu->AddItem(item);
    // Their target before any menu has opened, for a key that reaches them first.
    menu->SetTargetForItems(clientView);
    return menu;
}

// Its items go to the window, which knows the active frame when they arrive.
BMenu* CPictavoWindow::BuildViewMenu() {
    auto* menu = new BMenu("View", B_ITEMS_IN_COLUMN);
    frameItems = {
        new BMenuItem("Actual size", new BMessage(MSG_VIEW_ACTUAL_SIZE), '1', 0),
        new BMenuItem("Fit in window", new BMessage(MSG_VIEW_FIT), '0', 0),
        new BMenuItem("Zoom in", new BMessage(MSG_VIEW_ZOOM_IN), '=', 0),
        new BMenuItem("Zoom out", new BMessage(MSG_VIEW_ZOOM_OUT), '-', 0),
        new BMenuItem("Rotate left", new BMessage(MSG_VIEW_ROTATE_LEFT), 'L', 0),
        new BMenuItem("Rotate right", new BMessage(MSG_VIEW_ROTATE_RIGHT), 'R', 0),
    };
    for (size_t i = 0; i < frameItems.size(); i++) {
        menu->AddItem(frameItems[i]);
        // Splits the six items into pairs, so their order above matters: 0 and 1 set the size, 2
        // and 3 zoom, 4 and 5 rotate. The separator after the last pair follows the loop.
        if (i == 1 || i == 3)
            menu->AddSeparatorItem();
    }
    menu->AddSeparatorItem();
    // Kept out of frameItems, since these choices can be changed with no frame open.
    keepProportionsItem =
        new BMenuItem("Keep proportions", new BMessage(MSG_VIEW_KEEP_PROPORTIONS));
    fitNewItem = new BMenuItem("Fit new pictures", new BMessage(MSG_VIEW_FIT_NEW));
    menu->AddItem(keepProportionsItem);
    menu->AddItem(fitNewItem);
    menu->AddSeparatorItem();
    fullScreenItem =
        new CKeyLabelMenuItem("Full screen", new BMessage(MSG_VIEW_FULL_SCREEN), "F11");
    menu->AddItem(fullScreenItem);
    return menu;
}

void CPictavoWindow::UseSettingsFile(const std::string& path) {
    settingsPath = path;
    settings = LoadViewSettings(path);
    ApplySettings();
}

// Can be run again at any time, as it only copies the current choices out. Frames opened later get
// theirs in AddFrames, and fitNewPictures leaves open frames as they are.
void CPictavoWindow::ApplySettings() {
    keepProportionsItem->SetMarked(settings.keepProportions);
    fitNewItem->SetMarked(settings.fitNewPictures);
    for (CMDIView* frame = clientView->GetNextMDIView(nullptr); frame != nullptr;
         frame = clientView->GetNextMDIView(frame)) {
        if (CBitmapView* view = CPictureViewCommands::PictureViewOf(frame))
            view->SetKeepProportions(settings.keepProportions);
    }
}

// A choice that cannot be kept still holds for this run.
void CPictavoWindow::SaveSettings() {
    // With no path the test stops before anything is written.
    if (settingsPath.empty() || SaveViewSettings(settingsPath, settings))
        return;
    std::fprintf(stderr, "pictavo: cannot keep the View settings in %s: %s\n",
                 settingsPath.c_str(), std::strerror(errno));
}

// A View command that finds no shown frame still counts as handled, so it is not passed on to
// BWindow.
bool CPictavoWindow::HandleViewCommand(BMessage* message) {
    switch (message->what) {
        case MSG_VIEW_ACTUAL_SIZE:
            viewCommands.ShowActualSize(CommandFrame(message));
            return true;
        case MSG_VIEW_FIT:
            viewCommands.FitInView(CommandFrame(message));
            return true;
        case MSG_VIEW_ZOOM_IN:
        case MSG_VIEW_ZOOM_OUT: {
            const double step = CPictureViewCommands::zoomStep;
            // Zooming out uses the inverse, so one step each way cancels out: a step of 1.25 would
            // give 0.8, and 1.25 * 0.8 is 1.
            viewCommands.Zoom(CommandFrame(message),
                              message->what == MSG_VIEW_ZOOM_IN ? step : 1 / step);
            return true;
        }
        case MSG_VIEW_ROTATE_LEFT:
        case MSG_VIEW_ROTATE_RIGHT:
            viewCommands.Rotate(CommandFrame(message),
                                message->what == MSG_VIEW_ROTATE_RIGHT ? 1 : -1);
            return true;
        case MSG_VIEW_KEEP_PROPORTIONS:
        case MSG_VIEW_FIT_NEW: {
            // A reference, so that the flip below changes the field in `settings` itself. The
            // choice is applied before it is saved and takes effect even if the file cannot be
            // written.
            bool& choice = message->what == MSG_VIEW_KEEP_PROPORTIONS ? settings.keepProportions
                                                                      : settings.fitNewPictures;
            choice = !choice;
            ApplySettings();
            SaveSettings();
            return true;
        }
        case MSG_VIEW_FULL_SCREEN:
            ToggleFullScreen();
            return true;
        default:
            return false;
    }
}

// Only frames on screen: a minimized frame stays as it was until it is shown again.
CMDIView* CPictavoWindow::CommandFrame(const BMessage* message) const {
    CMDIView* frame = clientView->ActiveView();
    void* named = nullptr;
    // The named pointer is only compared with the frames in the client area, never followed,
    // because its frame may have closed while the message waited. If no frame matches, the result
    // is null and the active frame is not used instead.
    if (message->FindPointer(MDI_MSG_DATA_VIEW, &named) == B_OK) {
        frame = nullptr;
        for (CMDIView* each = clientView->GetNextMDIView(nullptr); each != nullptr;
             each = clientView->GetNextMDIView(each)) {
            if (each == named)
                frame = each;
        }
    }
    return IsShown(frame) ? frame : nullptr;
}

void CPictavoWindow::ToggleFullScreen() {
    SetFullScreen(!IsFullScreen());
    // The mark is read back from the window, so it shows the state the window reports after the
    // switch.
    fullScreenItem->SetMarked(IsFullScreen());
}

void CPictavoWindow::MessageReceived(BMessage* message) {
    if (HandleViewCommand(message))
        return;
    switch (message->what) {
        case B_REFS_RECEIVED:
            LoadRefs(message);
            break;
        case MSG_FILE_OPEN:
            ShowOpenPanel();
            break;
        default:
            BWindow::MessageReceived(message);
    }
}

bool CPictavoWindow::QuitRequested() {
    be_app->PostMessage(B_QUIT_REQUESTED);
    return true;
}

void CPictavoWindow::MenusBeginning() {
    CMDIView* active = clientView->ActiveView();
    // Close needs only a closable active frame, shown or not; the View items below also need it to
    // be shown, and the arrange items need any visible frame, active or not.
    closeItem->SetEnabled(active != nullptr && !(active->MDIFlags() & MDI_NOT_CLOSABLE));
    for (BMenuItem* item : frameItems)
        item->SetEnabled(IsShown(active));
    for (BMenuItem* item : arrangeItems)
        item->SetEnabled(clientView->CountVisibleMDIViews() > 0);
    auto* windowMenu = dynamic_cast<CMDIViewMenu*>(KeyMenuBar()->SubmenuAt(kWindowMenuIndex));
    if (windowMenu == nullptr)
        return;
    windowMenu->SetTargetForItems(clientView);
    windowMenu->UpdateViewItems();
}

void CPictavoWindow::MenusEnded() {
    closeItem->SetEnabled(true);
    for (BMenuItem* item : frameItems)
        item->SetEnabled(true);
    for (BMenuItem* item : arrangeItems)
        item->SetEnabled(true);
}

// Before the first references message there is neither loader nor cache, which counts as settled.
// A picture's job stays pending until its result is taken or it is cancelled, so one that is
// finished but not yet collected still counts.
bool CPictavoWindow::PicturesSettled() const {
    return (loader == nullptr || !loader->Busy()) &&
           (cache == nullptr || cache->PendingJobs() == 0);
}

void CPictavoWindow::LoadRefs(const BMessage* message) {
    if (loader == nullptr)
        MakeLoader();
    loader->Load(*message);
}

void CPictavoWindow::MakeLoader() {
    // Sharing the startup loader's pool keeps one set of workers for both; without a startup
    // loader the window makes its own.
    std::shared_ptr<CDecodePool> pool =
        startupImages != nullptr ? startupImages->Pool() : std::make_shared<CDecodePool>();
    cache = std::make_shared<CPictureCache>(pictureBudget, std::move(pool), *roster);
    // Images decoded ahead are used only if they came from this very roster, compared by address;
    // with another roster the files are decoded afresh, though still on the shared pool. The
    // callback may hold `this` because the window owns the loader.
    loader = std::make_unique<CPictureLoader>(
        cache,
        startupImages != nullptr && &startupImages->Roster() == roster ? startupImages : nullptr,
        [this](std::vector<std::unique_ptr<CPicture>>&& pictures) {
            AddFrames(std::move(pictures));
        });
    // As a handler of this window the loader gets its messages on the window's thread, with the
    // window locked.
    AddHandler(loader.get());
}

void CPictavoWindow::AddFrames(std::vector<std::unique_ptr<CPicture>>&& pictures) {
    // Clipped once for all the frames, instead of each frame re-clipping every one below it.
    CZOrderBatch batch(clientView);
    for (std::unique_ptr<CPicture>& picture : pictures) {
        // The reference's own leaf: asking the file system for it would cost a call for every
        // frame of a batch.
        const std::string title = DisplayName(picture->Ref().Name());
        // Read before the next line moves the picture away and leaves the pointer null.
        const BRect bounds = picture->Bounds();
        auto* content = new CBitmapView(bounds, std::move(picture));
        content->SetKeepProportions(settings.keepProportions);
        auto* frame = new CMDIView(kNewFrame, title.c_str(), content, 0, CMDIView::kFitToClient);
        clientView->AddMDIView(frame);
        // Fits only pictures too large for their view; smaller ones are not enlarged. The check
        // comes after the frame has joined the client area.
        if (settings.fitNewPictures && viewCommands.LargerThanView(frame))
            viewCommands.FitInView(frame);
    }
}

// Made once and shown again each time, in whatever folder it was left.
void CPictavoWindow::ShowOpenPanel() {
    if (filePanel == nullptr) {
        BMessenger target(this);
        // With no message given, the panel sends the chosen files as B_REFS_RECEIVED, so they take
        // the same path through LoadRefs as other references. It offers files only, allows several
        // at once, and hides when done, which lets the same panel be shown again.
        filePanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &target, nullptr, B_FILE_NODE, true,
                                                 nullptr, nullptr, true, true);
    }
    filePanel->Show();
}
