// The Open panel: a window of the kit's own in which the user walks the folders and chooses
// files, which then reach a target as one message with an entry_ref per file in "refs".
// The panel owns its window, which is made once and shown and hidden as the panel is used;
// it remembers the folder it last showed. Any thread may call the panel: each call locks
// the window. If the window has gone meanwhile (the application quit it), calls do nothing.
//
// Modal here means a B_MODAL_WINDOW that takes the focus each time it is shown; the kit has
// no window manager support for holding it in front or for keeping input from the other
// windows of the program, which go on running while the panel is shown.
#pragma once

#include "EntryRef.h"
#include "Errors.h"
#include "Messenger.h"

class BMessage;
class BWindow;
class FilePanelWindow;

enum file_panel_mode : uint32 {
    B_OPEN_PANEL,
    // Not supported: a save panel is made with InitCheck() B_UNSUPPORTED and no window.
    B_SAVE_PANEL,
};

// What the user may choose; 0 means files.
enum : uint32 {
    B_FILE_NODE = 0x01,
    B_SYMLINK_NODE = 0x02,
    B_DIRECTORY_NODE = 0x04,
    B_ANY_NODE = B_FILE_NODE | B_SYMLINK_NODE | B_DIRECTORY_NODE,
};

enum file_panel_button : uint32 {
    B_CANCEL_BUTTON,
    B_DEFAULT_BUTTON,
};

class BFilePanel {
public:
    // The panel copies `target` and `message`; the caller keeps both. A null `target` sends
    // to be_app (as it is when the files are chosen); a null `message` sends
    // B_REFS_RECEIVED. A null `directory`, or one that is not a folder, starts in the
    // current working folder, or the home folder when that cannot be had. The panel is
    // hidden until Show.
    // `refFilter` exists for source compatibility: the kit has no reference filters, and a
    // panel given one refuses to work (InitCheck() B_UNSUPPORTED) rather than list what
    // the filter would have hidden.
    BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
               const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
               bool allowMultipleSelection = true, BMessage* message = nullptr,
               void* refFilter = nullptr, bool modal = false, bool hideWhenDone = true);
    // Closes and deletes the window, shown or not.
    ~BFilePanel();
    BFilePanel(const BFilePanel&) = delete;
    BFilePanel& operator=(const BFilePanel&) = delete;

    // B_OK, or B_UNSUPPORTED for a save panel or a panel given a reference filter.
    status_t InitCheck() const { return status; }

    // Reads the folder again and shows the panel in front with the focus in its list.
    void Show();
    void Hide();
    bool IsShowing() const;

    void SetTarget(BMessenger target);
    // Takes a copy; null restores B_REFS_RECEIVED.
    void SetMessage(BMessage* message);
    // Goes to a folder: B_BAD_VALUE for null, B_ENTRY_NOT_FOUND when nothing is there,
    // B_NOT_A_DIRECTORY for anything else than a folder; the panel then stays where it is.
    status_t SetPanelDirectory(const entry_ref* directory);
    status_t SetPanelDirectory(const char* path);
    // The folder the panel shows; B_NO_INIT when the panel has no window.
    status_t GetPanelDirectory(entry_ref* directory) const;
    // Reads the folder again, keeping the selection of entries that are still there.
    void Refresh();
    void SetButtonLabel(file_panel_button button, const char* label);

    // The panel's window, for tests and for placing it; null when it has none. Lock it
    // before touching it.
    BWindow* Window() const;

private:
    // Locks the window if it is still there.
    bool LockWindow() const;
    // Runs `call` on the window with it locked; false when the window is gone.
    template <typename Call>
    bool WithWindowLocked(Call&& call) const;

    status_t status = B_OK;
    FilePanelWindow* window = nullptr;
    BMessenger windowMessenger;
};
