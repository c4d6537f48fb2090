#include "FilePanelWindow.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "AppDefs.h"
#include "Application.h"
#include "Button.h"
#include "FolderListing.h"
#include "Message.h"
#include "ScrollView.h"
#include "StorageErrors.h"
#include "TextControl.h"

namespace fs = std::filesystem;

namespace {

enum : uint32 {
    kOpenPressed = 'fpOP',
    kCancelPressed = 'fpCN',
    kParentPressed = 'fpUP',
    kLocationEntered = 'fpLO',
};

constexpr BRect kPanelFrame(120, 100, 639, 479);
constexpr float kMargin = 10;
constexpr float kGap = 8;
// The width of the list's sunken (B_FANCY_BORDER) frame.
constexpr float kScrollBorder = 2;

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

// What a folder that cannot be gone to says about itself.
status_t FolderStatus(const std::string& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return B_ENTRY_NOT_FOUND;
    if (error)
        return storage_status_from_errno(error.value());
    return status.type() == fs::file_type::directory ? B_OK : B_NOT_A_DIRECTORY;
}

// The folder asked for, else the working folder, else the home folder, else the root.
entry_ref StartingFolder(const entry_ref& asked) {
    if (IsFolder(asked.path))
        return asked;
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (!error && IsFolder(working))
        return entry_ref(working.c_str());
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/' && IsFolder(home))
        return entry_ref(home);
    return entry_ref("/");
}

entry_ref NearestExistingFolder(entry_ref folder) {
    while (!IsFolder(folder.path) && folder.path != "/" && !folder.path.empty())
        folder = entry_ref(folder.ParentPath().c_str());
    return folder;
}

}  // namespace

// The panel's grey ground, which also shows the status line left of the buttons.
class FilePanelBackground : public BView {
public:
    explicit FilePanelBackground(BRect frame)
        : BView(frame, "panel background", B_FOLLOW_ALL_SIDES, B_WILL_DRAW) {}

    void SetStatus(const std::string& text, BRect newArea) {
        if (text == status && newArea == area)
            return;
        Invalidate(area);
        status = text;
        area = newArea;
        Invalidate(area);
    }
    const std::string& Status() const { return status; }

    void Draw(BRect) override {
        if (status.empty())
            return;
        std::string text = status;
        BFont font;
        GetFont(&font);
        font.TruncateString(&text, B_TRUNCATE_MIDDLE, area.Width());
        font_height metrics;
        GetFontHeight(&metrics);
        const float baseline =
            std::floor((area.top + area.bottom + metrics.ascent - metrics.descent) / 2 + 0.5f);
        SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
        DrawString(text.c_str(), BPoint(area.left, baseline));
    }

private:
    std::string status;
    BRect area;
};

FilePanelWindow::FilePanelWindow(FilePanelOptions givenOptions)
    : BWindow(kPanelFrame, "Open", givenOptions.modal ? B_MODAL_WINDOW : B_TITLED_WINDOW,
              B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE),
      options(std::move(givenOptions)) {
    BuildViews();
    GoTo(StartingFolder(options.folder));
}

FilePanelWindow::~FilePanelWindow() = default;

void FilePanelWindow::BuildViews() {
    background = new FilePanelBackground(Bounds());
    AddChild(background);
    BuildLocationRow();
    BuildButtons();
    BuildList();
}

// The location field, with the parent button at its right end.
void FilePanelWindow::BuildLocationRow() {
    parentButton = new BButton(BRect(0, 0, 0, 0), "parent", "Parent", new BMessage(kParentPressed),
                               B_FOLLOW_RIGHT | B_FOLLOW_TOP);
    parentButton->ResizeToPreferred();
    const BRect parent = parentButton->Frame();
    parentButton->MoveTo(Bounds().right - kMargin - parent.Width(), kMargin);
    background->AddChild(parentButton);

    location = new BTextControl(BRect(0, 0, 0, 0), "location", "Location:", "",
                                new BMessage(kLocationEntered), B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    float height = 0;
    location->GetPreferredSize(nullptr, &height);
    location->MoveTo(kMargin, kMargin + std::floor((parent.Height() - height) / 2));
    location->ResizeTo(parentButton->Frame().left - kGap - kMargin, height);
    background->AddChild(location);
}

void FilePanelWindow::BuildButtons() {
    openButton = new BButton(BRect(0, 0, 0, 0), "open", "Open", new BMessage(kOpenPressed),
                             B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    openButton->MakeDefault(true);
    cancelButton = new BButton(BRect(0, 0, 0, 0), "cancel", "Cancel", new BMessage(kCancelPressed),
                               B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    background->AddChild(cancelButton);
    background->AddChild(openButton);
    LayoutButtons();
}

// The list fills the space between the location row and the buttons, inside a scroll view
// with a sunken border and a vertical bar.
void FilePanelWindow::BuildList() {
    const float top = parentButton->Frame().bottom + 1 + kGap + kScrollBorder;
    const float bottom = openButton->Frame().top - kGap - kScrollBorder;
    const BRect frame(kMargin + kScrollBorder, top,
                      Bounds().right - kMargin - kScrollBorder - B_V_SCROLL_BAR_WIDTH, bottom);
    const ListSelection::Multiple multiple = options.multipleSelection
                                                 ? ListSelection::Multiple::Allowed
                                                 : ListSelection::Multiple::NotAllowed;
    list = new FileListView(frame, "file list", multiple);
    background->AddChild(
        new BScrollView("file list scroller", list, B_FOLLOW_ALL_SIDES, 0, false, true));
}

// The buttons sit at the bottom right, Open rightmost, each as wide as its label needs.
void FilePanelWindow::LayoutButtons() {
    const BRect bounds = Bounds();
    float right = bounds.right - kMargin;
    for (BButton* button : {openButton, cancelButton}) {
        button->ResizeToPreferred();
        const BRect frame = button->Frame();
        button->MoveTo(right - frame.Width(), bounds.bottom - kMargin - frame.Height());
        right -= frame.Width() + kGap;
    }
    SetStatus(background->Status());
}

// The views follow the window by their resizing modes; the status line's room is the
// space left of the buttons.
void FilePanelWindow::FrameResized(float, float) {
    SetStatus(background->Status());
}

void FilePanelWindow::SetStatus(const std::string& text) {
    const BRect cancel = cancelButton->Frame();
    background->SetStatus(text, BRect(kMargin, cancel.top, cancel.left - kGap, cancel.bottom));
}

void FilePanelWindow::ShowPanel() {
    if (!IsFolder(folder.path)) {
        GoTo(NearestExistingFolder(folder));
    } else {
        // Whatever was typed and left when the panel was last used is forgotten.
        location->SetText(folder.path.c_str());
        Reload(FileListView::Selection::KeepByName);
    }
    if (IsHidden())
        Show();
    Activate();
    list->MakeFocus(true);
}

status_t FilePanelWindow::GoTo(const entry_ref& givenFolder) {
    const status_t status = FolderStatus(givenFolder.path);
    if (status != B_OK)
        return status;
    folder = givenFolder;
    location->SetText(folder.path.c_str());
    Reload(FileListView::Selection::Clear);
    return B_OK;
}

void FilePanelWindow::Refresh() {
    Reload(FileListView::Selection::KeepByName);
}

void FilePanelWindow::Reload(FileListView::Selection selection) {
    FolderContents contents = ReadFolder(folder.path, options.nodeFlavors);
    list->SetEntries(std::move(contents.entries), selection);
    SetStatus(contents.status == B_OK
                  ? std::string()
                  : std::string("Cannot read this folder: ") + strerror(contents.status));
}

void FilePanelWindow::SetMessage(const BMessage* message) {
    options.message.reset(message != nullptr ? new BMessage(*message) : nullptr);
}

void FilePanelWindow::SetButtonLabel(file_panel_button button, const char* label) {
    BButton* which = button == B_CANCEL_BUTTON ? cancelButton : openButton;
    which->SetLabel(label);
    LayoutButtons();
}

const std::string& FilePanelWindow::StatusText() const {
    return background->Status();
}

// Escape and Tab mean the same whichever view has the focus, and the close box cancels
// instead of destroying the window the panel keeps.
void FilePanelWindow::DispatchMessage(BMessage* message, BHandler* handler) {
    if (message->what == B_KEY_DOWN) {
        const std::string bytes = message->GetString("bytes", "");
        if (bytes.size() == 1 && bytes[0] == B_ESCAPE) {
            Cancel();
            return;
        }
        if (bytes.size() == 1 && bytes[0] == B_TAB) {
            SwitchFocus();
            return;
        }
    }
    if (message->what == B_QUIT_REQUESTED && handler == this) {
        Cancel();
        return;
    }
    BWindow::DispatchMessage(message, handler);
}

void FilePanelWindow::MessageReceived(BMessage* message) {
    switch (message->what) {
        case kOpenPressed:
        case FILE_LIST_OPEN:
            OpenSelection();
            break;
        case kCancelPressed:
            Cancel();
            break;
        case kParentPressed:
        case FILE_LIST_PARENT:
            GoToParent();
            break;
        case FILE_LIST_INVOKED:
            if (message->GetInt32("rows", -1) == list->RowsGeneration())
                EntryInvoked(message->GetInt32("index", -1));
            break;
        case kLocationEntered:
            LocationEntered();
            break;
        default:
            BWindow::MessageReceived(message);
            break;
    }
}

void FilePanelWindow::SwitchFocus() {
    if (CurrentFocus() == list) {
        location->MakeFocus(true);
        location->Select(0, int32(std::string(location->Text()).size()));
    } else {
        list->MakeFocus(true);
    }
}

// The chosen entries of the selection go out; a selection of one folder that cannot be
// chosen itself is entered instead; anything else does nothing.
void FilePanelWindow::OpenSelection() {
    const std::vector<int32> rows = list->SelectedRows();
    std::vector<entry_ref> chosen;
    for (int32 row : rows) {
        if (list->Entries()[size_t(row)].choosable)
            chosen.push_back(RefOfRow(row));
    }
    if (!chosen.empty())
        Deliver(chosen);
    else if (rows.size() == 1 && list->Entries()[size_t(rows[0])].isFolder)
        EnterRow(rows[0]);
}

void FilePanelWindow::EntryInvoked(int32 row) {
    if (row < 0 || row >= list->CountRows())
        return;
    const FolderEntry& entry = list->Entries()[size_t(row)];
    if (entry.isFolder)
        EnterRow(row);
    else if (entry.choosable)
        Deliver({RefOfRow(row)});
}

void FilePanelWindow::EnterRow(int32 row) {
    const entry_ref rowFolder = RefOfRow(row);
    const status_t status = GoTo(rowFolder);
    if (status != B_OK)
        SetStatus("Cannot open " + rowFolder.Name() + ": " + strerror(status));
}

void FilePanelWindow::GoToParent() {
    if (folder.path == "/")
        return;
    const std::string cameFrom = folder.Name();
    if (GoTo(entry_ref(folder.ParentPath().c_str())) != B_OK)
        return;
    // Stand on the folder just left, so that the keyboard can go on from there.
    const int32 row = list->RowNamed(cameFrom);
    if (row >= 0)
        list->SelectRow(row);
}

// A typed folder is gone to, a typed file opened; the text is only ever a path, looked up
// in the file system, never given to a shell.
void FilePanelWindow::LocationEntered() {
    const std::string typed = location->Text();
    if (typed.empty()) {
        location->SetText(folder.path.c_str());
        return;
    }
    const entry_ref ref = ResolveTyped(typed);
    if (IsFolder(ref.path))
        GoTo(ref);
    else
        OpenTypedEntry(ref, typed);
}

void FilePanelWindow::OpenTypedEntry(const entry_ref& ref, const std::string& typed) {
    const std::optional<FolderEntry> entry = DescribeEntry(ref.path, options.nodeFlavors);
    if (!entry.has_value()) {
        SetStatus("Not found: " + typed);
        return;
    }
    if (!entry->choosable) {
        SetStatus("Cannot open: " + typed);
        return;
    }
    location->SetText(folder.path.c_str());
    SetStatus(std::string());
    Deliver({ref});
}

// "~" is the home folder; other relative paths start from the folder shown.
entry_ref FilePanelWindow::ResolveTyped(const std::string& typed) const {
    const char* home = std::getenv("HOME");
    if (home != nullptr && (typed == "~" || typed.starts_with("~/")))
        return entry_ref((std::string(home) + typed.substr(1)).c_str());
    if (typed[0] == '/')
        return entry_ref(typed.c_str());
    return entry_ref((fs::path(folder.path) / typed).c_str());
}

void FilePanelWindow::Cancel() {
    HideAndReturnFocus();
}

// The window the panel was opened for takes the keys again: without a window manager
// nothing else would give it the focus back.
void FilePanelWindow::HideAndReturnFocus() {
    Hide();
    if (options.target.has_value())
        options.target->SendMessage(kActivateRequest);
}

void FilePanelWindow::Deliver(const std::vector<entry_ref>& refs) {
    BMessage message = options.message ? *options.message : BMessage(B_REFS_RECEIVED);
    for (const entry_ref& ref : refs)
        message.AddRef("refs", &ref);
    const BMessenger target = options.target.value_or(BMessenger(be_app));
    target.SendMessage(&message);
    if (options.hideWhenDone)
        HideAndReturnFocus();
}

entry_ref FilePanelWindow::RefOfRow(int32 row) const {
    return entry_ref((fs::path(folder.path) / list->Entries()[size_t(row)].name).c_str());
}
