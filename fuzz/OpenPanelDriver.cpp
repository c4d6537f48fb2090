/*
 * Runs one Open panel for many inputs and reads back what it did. The constructor sets up the
 * environment, the backend, the application, the receiving window and the panel, in that order.
 * Press injects a key and waits for the panel's window to go idle, after which the folder, the
 * location text and the status can be read. Window contents are read under the window's lock.
 */
#include "OpenPanelDriver.h"

#include <cstdlib>
#include <mutex>

#include "AppDefs.h"
#include "Backend.h"
#include "FilePanelWindow.h"
#include "FuzzChecks.h"
#include "InputTranslator.h"
#include "OffscreenBackend.h"
#include "TextControl.h"
#include "Window.h"

namespace {

// In microseconds, so ten seconds.
constexpr bigtime_t kIdleTimeout = 10 * 1000 * 1000;

void WaitIdle(BLooper* looper) {
    Require(BMessenger(looper).WaitForIdle(kIdleTimeout) == B_OK, "a window stopped answering");
}

class Locked {
public:
    explicit Locked(BWindow* lockedWindow) : window(lockedWindow) {
        Require(window->Lock(), "a window could not be locked");
    }
    ~Locked() { window->Unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    BWindow* window;
};

}  // namespace

// The program's window, to which the panel sends what it opens.
class OpenedFiles : public BWindow {
public:
    OpenedFiles() : BWindow(BRect(0, 0, 199, 99), "opened files", B_TITLED_WINDOW, 0) {}
    void MessageReceived(BMessage* message) override {
        if (message->what != B_REFS_RECEIVED) {
            BWindow::MessageReceived(message);
            return;
        }
        // The message arrives on the window's own thread while the driver reads the count and the
        // last message from another, so the three share this mutex.
        std::lock_guard lock(mutex);
        count++;
        last = *message;
    }
    size_t Count() const {
        std::lock_guard lock(mutex);
        return count;
    }
    BMessage Last() const {
        std::lock_guard lock(mutex);
        return last;
    }

private:
    mutable std::mutex mutex;
    size_t count = 0;
    BMessage last;
};

OpenPanelDriver::OpenPanelDriver() {
    // Set before the application and the panel are made, so that they start with the scratch home.
    setenv("HOME", tree.Home().c_str(), 1);
    backend::Select(backend::Kind::Offscreen);
    application = std::make_unique<BApplication>("application/x-vnd.kit-fuzz", 0, nullptr);
    opened = new OpenedFiles();
    {
        Locked lock(opened);
        opened->Show();
    }
    BMessenger messenger(opened);
    const entry_ref start(tree.Path().c_str());
    panel = std::make_unique<BFilePanel>(B_OPEN_PANEL, &messenger, &start, 0, true, nullptr,
                                         nullptr, false, false);
    panel->Show();
    WaitIdle(Window());
}

OpenPanelDriver::~OpenPanelDriver() {
    // The panel goes first, while the window it sends to still exists. Quit needs the lock and
    // destroys the window, so the Locked guard, which unlocks at the end, cannot be used here.
    panel.reset();
    if (opened->Lock())
        opened->Quit();
}

void OpenPanelDriver::Reset() {
    Require(panel->SetPanelDirectory(tree.Path().c_str()) == B_OK,
            "the panel cannot go back to the tree");
    Locked lock(Window());
    Location()->MakeFocus(true);
}

void OpenPanelDriver::Press(const TypedKey& key) {
    backend::InputTranslator* input = backend::OffscreenBackend::Instance()->InputFor(Window());
    Require(input != nullptr, "the panel has no offscreen display");
    input->SetModifiers(key.modifiers);
    input->KeyPressed(key.bytes, 0, system_time());
    input->KeyReleased(key.bytes, 0, system_time());
    // Cleared so that the modifiers of one key do not carry over to the next.
    input->SetModifiers(0);
    WaitIdle(Window());
}

std::string OpenPanelDriver::Folder() const {
    entry_ref folder;
    Require(panel->GetPanelDirectory(&folder) == B_OK, "a panel without a folder");
    return folder.path;
}

std::string OpenPanelDriver::LocationText() const {
    Locked lock(Window());
    return Location()->Text();
}

std::string OpenPanelDriver::Status() const {
    Locked lock(Window());
    return static_cast<FilePanelWindow*>(Window())->StatusText();
}

size_t OpenPanelDriver::OpenedCount() const {
    // Messages already sent to this window are handled before the count is read.
    WaitIdle(opened);
    return opened->Count();
}

BMessage OpenPanelDriver::LastOpened() const {
    return opened->Last();
}

// Call it with the panel's window locked, as Reset and LocationText do.
BTextControl* OpenPanelDriver::Location() const {
    auto* location = dynamic_cast<BTextControl*>(Window()->FindView("location"));
    Require(location != nullptr, "the panel has no location field");
    return location;
}
