// The window of an Open panel and everything in it: the location field with the parent
// button, the list of the current folder, the status line and the Open and Cancel buttons.
// It keeps the panel's state (folder, target, message, flavors) and does what the user
// asks; BFilePanel is the thread-safe face that calls it with the window locked. Private
// to the kit.
//
// Open (and Enter in the list) sends the selected entries that the flavors let the user
// choose, in list order, or else enters a lone selected folder. A double click enters a
// folder or opens a file. Cancel, Escape and the close box hide the panel and send nothing.
// Tab moves the focus between the list and the location field.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EntryRef.h"
#include "FileListView.h"
#include "FilePanel.h"
#include "Messenger.h"
#include "Window.h"

class BButton;
class BTextControl;
class FilePanelBackground;

struct FilePanelOptions {
    std::optional<BMessenger> target;
    // Where to start; when this is not a folder, the working folder or the home folder.
    entry_ref folder;
    uint32 nodeFlavors = B_FILE_NODE;
    bool multipleSelection = true;
    std::unique_ptr<BMessage> message;
    bool modal = false;
    bool hideWhenDone = true;
};

class FilePanelWindow : public BWindow {
public:
    explicit FilePanelWindow(FilePanelOptions options);
    ~FilePanelWindow() override;

    // Everything below is called with the window locked.

    // Reads the folder again (or the nearest one above it that is still there), shows the
    // window and gives the list the focus.
    void ShowPanel();
    status_t GoTo(const entry_ref& folder);
    const entry_ref& Folder() const { return folder; }
    void Refresh();
    void SetTarget(BMessenger target) { options.target = target; }
    void SetMessage(const BMessage* message);
    void SetButtonLabel(file_panel_button button, const char* label);
    // The short text of the status line; empty when all is well.
    const std::string& StatusText() const;

    void FrameResized(float newWidth, float newHeight) override;
    void DispatchMessage(BMessage* message, BHandler* handler) override;
    void MessageReceived(BMessage* message) override;

private:
    void BuildViews();
    void BuildLocationRow();
    void BuildButtons();
    void BuildList();
    void LayoutButtons();

    void Reload(FileListView::Selection selection);
    void SetStatus(const std::string& text);
    void OpenSelection();
    void EntryInvoked(int32 row);
    void EnterRow(int32 row);
    void GoToParent();
    void LocationEntered();
    void OpenTypedEntry(const entry_ref& ref, const std::string& typed);
    void Cancel();
    void HideAndReturnFocus();
    void SwitchFocus();
    void Deliver(const std::vector<entry_ref>& refs);
    entry_ref RefOfRow(int32 row) const;
    entry_ref ResolveTyped(const std::string& typed) const;

    FilePanelOptions options;
    entry_ref folder;

    FilePanelBackground* background = nullptr;
    BTextControl* location = nullptr;
    BButton* parentButton = nullptr;
    FileListView* list = nullptr;
    BButton* openButton = nullptr;
    BButton* cancelButton = nullptr;
};
