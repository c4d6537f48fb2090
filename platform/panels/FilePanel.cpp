/*
 * Carries out calls on the panel by running them on its window under the window's lock. The window
 * is held both as a pointer and through a messenger: the messenger tells whether it still exists
 * and locks it, and only then is the pointer followed. When locking fails, a call has no effect on
 * the window and returns the value set beforehand.
 */
#include "FilePanel.h"

#include "FilePanelWindow.h"
#include "Message.h"

BFilePanel::BFilePanel(file_panel_mode mode, BMessenger* target, const entry_ref* directory,
                       uint32 nodeFlavors, bool allowMultipleSelection, BMessage* message,
                       void* refFilter, bool modal, bool hideWhenDone) {
    // Leaving here keeps `window` null, so each later attempt to lock fails.
    if (mode != B_OPEN_PANEL || refFilter != nullptr) {
        status = B_UNSUPPORTED;
        return;
    }
    FilePanelOptions options;
    // Left unset, the target is looked up as be_app at delivery.
    if (target != nullptr)
        options.target = *target;
    if (directory != nullptr)
        options.folder = *directory;
    options.nodeFlavors = nodeFlavors != 0 ? nodeFlavors : B_FILE_NODE;
    options.multipleSelection = allowMultipleSelection;
    if (message != nullptr)
        options.message = std::make_unique<BMessage>(*message);
    options.modal = modal;
    options.hideWhenDone = hideWhenDone;
    window = new FilePanelWindow(std::move(options));
    windowMessenger = BMessenger(window);
}

BFilePanel::~BFilePanel() {
    // Quit from outside the window's thread consumes the lock and returns once it is gone.
    if (LockWindow())
        window->Quit();
}

bool BFilePanel::LockWindow() const {
    // Locks through the messenger, since the pointer may dangle once the window has quit.
    return window != nullptr && windowMessenger.LockTarget();
}

// Results leave through variables that `call` captures by reference, so callers give them a value
// for the failing case first. `call` must not quit the window, which is unlocked right after.
template <typename Call>
bool BFilePanel::WithWindowLocked(Call&& call) const {
    if (!LockWindow())
        return false;
    call(*window);
    window->Unlock();
    return true;
}

void BFilePanel::Show() {
    WithWindowLocked([](FilePanelWindow& lockedWindow) { lockedWindow.ShowPanel(); });
}

void BFilePanel::Hide() {
    WithWindowLocked([](FilePanelWindow& lockedWindow) { lockedWindow.Hide(); });
}

bool BFilePanel::IsShowing() const {
    bool showing = false;
    WithWindowLocked([&](FilePanelWindow& lockedWindow) { showing = !lockedWindow.IsHidden(); });
    return showing;
}

void BFilePanel::SetTarget(BMessenger target) {
    WithWindowLocked([&](FilePanelWindow& lockedWindow) { lockedWindow.SetTarget(target); });
}

void BFilePanel::SetMessage(BMessage* message) {
    WithWindowLocked([&](FilePanelWindow& lockedWindow) { lockedWindow.SetMessage(message); });
}

status_t BFilePanel::SetPanelDirectory(const entry_ref* directory) {
    if (directory == nullptr)
        return B_BAD_VALUE;
    // Refs made by hand may not be normal; the panel compares and shows normal paths.
    const entry_ref folder(directory->path.c_str());
    // Stands if the window cannot be locked; otherwise GoTo's result replaces it.
    status_t result = B_NO_INIT;
    WithWindowLocked([&](FilePanelWindow& lockedWindow) { result = lockedWindow.GoTo(folder); });
    return result;
}

status_t BFilePanel::SetPanelDirectory(const char* path) {
    if (path == nullptr)
        return B_BAD_VALUE;
    const entry_ref directory(path);
    return SetPanelDirectory(&directory);
}

status_t BFilePanel::GetPanelDirectory(entry_ref* directory) const {
    if (directory == nullptr)
        return B_BAD_VALUE;
    // `directory` is written only under the lock and stays untouched on failure.
    const bool locked = WithWindowLocked(
        [&](FilePanelWindow& lockedWindow) { *directory = lockedWindow.Folder(); });
    return locked ? B_OK : B_NO_INIT;
}

void BFilePanel::Refresh() {
    WithWindowLocked([](FilePanelWindow& lockedWindow) { lockedWindow.Refresh(); });
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label) {
    WithWindowLocked(
        [&](FilePanelWindow& lockedWindow) { lockedWindow.SetButtonLabel(button, label); });
}

BWindow* BFilePanel::Window() const {
    // Nothing is locked here, so the window may still go away after the check.
    return windowMessenger.IsValid() ? window : nullptr;
}
