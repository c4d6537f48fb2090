#include "PictavoWindow.h"

#include "AppDefs.h"
#include "Application.h"
#include "BitmapView.h"
#include "DecodePool.h"
#include "DisplayName.h"
#include "Entry.h"
#include "FilePanel.h"
#include "KeyLabelMenuItem.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MDIViewMenu.h"
#include "MemoryBudget.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "Message.h"
#include "Path.h"
#include "PictavoClientView.h"
#include "Picture.h"
#include "PictureCache.h"
#include "PictureLoader.h"
#include "ScrollBar.h"
#include "ScrollView.h"
#include "StartupLoader.h"
#include "TranslatorRoster.h"

namespace {

// Every new frame starts here; frames opened one after another lie on top of each other.
const BRect kNewFrame(30, 50, 40, 60);

// The Window menu is the bar's second item.
constexpr int32 kWindowMenuIndex = 1;

}  // namespace

CPictavoWindow::CPictavoWindow(BRect frame)
    : BWindow(frame, "MDI Pictavo", B_DOCUMENT_WINDOW, B_ASYNCHRONOUS_CONTROLS,
              B_CURRENT_WORKSPACE),
      clientView(nullptr),
      pictureBudget(MemoryBudget()),
      roster(BTranslatorRoster::Default()) {
    auto* menuBar = new BMenuBar(BRect(0, 0, 0, 0), "MainMenuBar",
                                 B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP, B_ITEMS_IN_ROW, true);
    AddChild(menuBar);
    SetKeyMenuBar(menuBar);

    // The right and bottom strips are the scroll bars' room.
    const BRect bar = menuBar->Bounds();
    const BRect clientFrame(0, bar.Height() + 1, frame.Width() - B_V_SCROLL_BAR_WIDTH,
                            frame.Height() - B_H_SCROLL_BAR_HEIGHT);
    clientView =
        new CPictavoClientView(clientFrame, "ClientView", B_FOLLOW_ALL_SIDES, B_FRAME_EVENTS);
    auto* scrollView =
        new BScrollView("MDIScroller", clientView, B_FOLLOW_ALL_SIDES, 0, true, true, B_NO_BORDER);

    menuBar->AddItem(BuildFileMenu());
    menuBar->AddItem(BuildWindowMenu());
    AddChild(scrollView);
}

// The loader goes first: it is one of the window's handlers.
CPictavoWindow::~CPictavoWindow() {
    if (loader != nullptr)
        RemoveHandler(loader.get());
}

BMenu* CPictavoWindow::BuildFileMenu() {
    auto* menu = new BMenu("File", B_ITEMS_IN_COLUMN);
    menu->AddItem(new BMenuItem("Open...", new BMessage(MSG_FILE_OPEN), 'O', 0));
    closeItem = new BMenuItem("Close", new BMessage(MDI_MSG_CLOSE_ACTIVE), 'W', 0);
    closeItem->SetTarget(clientView);
    menu->AddItem(closeItem);
    menu->AddSeparatorItem();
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
    menu->AddItem(new BMenuItem("Tile vertical", new BMessage(MDI_MSG_TILE_VERTICAL)));
    menu->AddItem(new BMenuItem("Tile horizontal", new BMessage(MDI_MSG_TILE_HORIZONTAL)));
    menu->AddItem(new BMenuItem("Stack", new BMessage(MDI_MSG_STACK)));
    // Their target before any menu has opened, for a key that reaches them first.
    menu->SetTargetForItems(clientView);
    return menu;
}

void CPictavoWindow::MessageReceived(BMessage* message) {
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
    closeItem->SetEnabled(active != nullptr && !(active->MDIFlags() & MDI_NOT_CLOSABLE));
    auto* windowMenu = dynamic_cast<CMDIViewMenu*>(KeyMenuBar()->SubmenuAt(kWindowMenuIndex));
    if (windowMenu == nullptr)
        return;
    windowMenu->SetTargetForItems(clientView);
    windowMenu->UpdateViewItems();
}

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
    std::shared_ptr<CDecodePool> pool =
        startupImages != nullptr ? startupImages->Pool() : std::make_shared<CDecodePool>();
    cache = std::make_shared<CPictureCache>(pictureBudget, std::move(pool), *roster);
    loader = std::make_unique<CPictureLoader>(
        cache,
        startupImages != nullptr && &startupImages->Roster() == roster ? startupImages : nullptr,
        [this](std::vector<std::unique_ptr<CPicture>>&& pictures) {
            AddFrames(std::move(pictures));
        });
    AddHandler(loader.get());
}

void CPictavoWindow::AddFrames(std::vector<std::unique_ptr<CPicture>>&& pictures) {
    // Clipped once for all the frames, instead of each frame re-clipping every one below it.
    CZOrderBatch batch(clientView);
    for (std::unique_ptr<CPicture>& picture : pictures) {
        BEntry entry(&picture->Ref());
        BPath path(&entry);
        const std::string title = DisplayName(path.Leaf() != nullptr ? path.Leaf() : "");
        const BRect bounds = picture->Bounds();
        auto* content = new CBitmapView(bounds, std::move(picture));
        clientView->AddMDIView(new CMDIView(kNewFrame, title.c_str(), content, 0, true));
    }
}

// Made once and shown again each time, in whatever folder it was left.
void CPictavoWindow::ShowOpenPanel() {
    if (filePanel == nullptr) {
        BMessenger target(this);
        filePanel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &target, nullptr, B_FILE_NODE, true,
                                                 nullptr, nullptr, true, true);
    }
    filePanel->Show();
}
