/*
 * Runs the main thread's messages inside the display backend's event loop, and ends the windows'
 * threads before that backend goes away. Both constructors collect the arguments and then call
 * Start, which claims be_app; Run queues the start messages, hands control to the backend, and
 * afterwards closes the port, ends the windows and shuts the backend down. A window's port moves
 * from `windows` to `endedWindows` when the window unregisters, and is joined from there. Both
 * lists are guarded by windowsMutex, which is not held while a window is asked, quit or joined,
 * because unregistering needs it too.
 */
#include "Application.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "AppDefs.h"
#include "Backend.h"
#include "LooperPort.h"

BApplication* be_app = nullptr;

namespace {

// The kernel ends each argument with a zero byte, so "app\0-v\0" becomes {"app", "-v"}, and an
// empty argument stays in the list as an empty string. If the file can't be read, the list is
// empty.
std::vector<std::string> ReadCommandLine() {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    size_t start = 0;
    while (start < contents.size()) {
        size_t end = contents.find('\0', start);
        // A last argument without its zero byte runs to the end of the contents; `start` then lies
        // past the end and the loop stops.
        if (end == std::string::npos)
            end = contents.size();
        arguments.push_back(contents.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

}  // namespace

BApplication::BApplication(const char* givenSignature) : BLooper(givenSignature) {
    arguments = ReadCommandLine();
    Start(givenSignature);
}

BApplication::BApplication(const char* givenSignature, int argc, char** argv)
    : BLooper(givenSignature) {
    // Stops at the first null pointer even when argc promises more.
    for (int index = 0; index < argc && argv != nullptr && argv[index] != nullptr; ++index)
        arguments.emplace_back(argv[index]);
    Start(givenSignature);
}

void BApplication::Start(const char* givenSignature) {
    signature = givenSignature != nullptr ? givenSignature : "";
    if (be_app != nullptr) {
        initStatus = B_NOT_ALLOWED;
        return;
    }
    be_app = this;
}

BApplication::~BApplication() {
    EndWindows();
    messagePort->Close();
    // An object refused by Start must leave the pointer to the other one alone. It is cleared
    // last, so windows still ending above find be_app set.
    if (be_app == this)
        be_app = nullptr;
}

thread_id BApplication::Run() {
    // `started` is never reset, so a second Run is refused as well. The caller gets the error code
    // in place of a thread id.
    if (initStatus != B_OK || started)
        return static_cast<thread_id>(B_NOT_ALLOWED);
    started = true;
    messagePort->AdoptCallingThread();
    QueueStartMessages();
    backend::Current().Run([this] { return DispatchPendingMessages(); }, BMessenger(nullptr, this));
    // Also when the display failed: nothing may reach the backend from here on.
    messagePort->Close();
    messagePort->MarkFinished();
    // Must come before the backend is shut down, so that no window thread is still running when it
    // goes.
    EndWindows();
    backend::Shutdown();
    return Thread();
}

void BApplication::QueueStartMessages() {
    // Each goes to the front, so they come in the reverse order of these calls and ahead of
    // anything posted before Run.
    messagePort->Post(std::make_unique<BMessage>(B_READY_TO_RUN), this, LooperPort::Place::Front);
    // The first argument is by convention the program itself, so a start without further arguments
    // sends no B_ARGV_RECEIVED.
    if (arguments.size() > 1) {
        auto argv = std::make_unique<BMessage>(B_ARGV_RECEIVED);
        argv->AddInt32("argc", static_cast<int32>(arguments.size()));
        for (const std::string& argument : arguments)
            argv->AddString("argv", argument);
        messagePort->Post(std::move(argv), this, LooperPort::Place::Front);
    }
}

void BApplication::Quit() {
    // Closed before the wake-up, so that the woken loop already finds the port closed.
    messagePort->Close();
    // Run's loop only looks at the queue when woken.
    backend::WakeIfSelected();
}

bool BApplication::QuitRequested() {
    // Works on a copy of the list, locking one window at a time. The first refusal ends the
    // asking, and no window has been quit by then.
    std::vector<BMessenger> messengers = WindowMessengers();
    for (const BMessenger& window : messengers) {
        if (!window.LockTarget())
            continue;  // quitting already
        BLooper* looper = nullptr;
        window.Target(&looper);
        bool agrees = looper->QuitRequested();
        looper->Unlock();
        if (!agrees)
            return false;
    }
    QuitWindows(messengers);
    return true;
}

void BApplication::QuitWindows(const std::vector<BMessenger>& givenWindows) {
    for (const BMessenger& window : givenWindows) {
        // A window quitting on its own is joined when the application ends.
        if (!window.LockTarget())
            continue;
        // Quit takes over the lock, so no Unlock follows, and `looper` must not be touched
        // afterwards.
        BLooper* looper = nullptr;
        window.Target(&looper);
        looper->Quit();
    }
}

void BApplication::EndWindows() {
    // A window may make another while it ends; that one is ended in the next round.
    while (CountWindows() > 0) {
        QuitWindows(WindowMessengers());
        JoinEndingWindows(Which::Quitting);
    }
    // Catches windows that unregistered on their own before the count was read: the loop may not
    // have run at all, yet their threads still need joining.
    JoinEndingWindows(Which::Quitting);
}

void BApplication::JoinEndingWindows(Which which) {
    std::vector<std::shared_ptr<LooperPort>> joining;
    {
        std::lock_guard lock(windowsMutex);
        auto stillRunning = [which](const std::shared_ptr<LooperPort>& port) {
            return which == Which::Finished && port->Looper() != nullptr;
        };
        // Ports to keep move to the front in their old order, the rest are taken out. With
        // Which::Finished and ports A (running), B (deleted), C (running), A and C stay and B is
        // joined; with Which::Quitting the whole list is taken.
        auto split = std::stable_partition(endedWindows.begin(), endedWindows.end(), stillRunning);
        joining.assign(std::make_move_iterator(split), std::make_move_iterator(endedWindows.end()));
        endedWindows.erase(split, endedWindows.end());
        if (which == Which::Quitting) {
            for (const WindowEntry& entry : windows) {
                // Such a window is still registered and its entry stays. Its port enters
                // endedWindows later, so JoinThread may be called on it again in another round.
                if (entry.port->IsClosed())
                    joining.push_back(entry.port);
            }
        }
    }
    // Outside the lock: a window still ending unregisters through it.
    for (const std::shared_ptr<LooperPort>& port : joining)
        port->JoinThread();
}

void BApplication::ReadyToRun() {}
void BApplication::ArgvReceived(int32, char**) {}
void BApplication::RefsReceived(BMessage*) {}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler) {
    if (message == nullptr || handler != this) {
        BLooper::DispatchMessage(message, handler);
        return;
    }
    switch (message->what) {
        case B_READY_TO_RUN:
            ReadyToRun();
            break;
        case B_ARGV_RECEIVED:
            DispatchArgv(message);
            break;
        case B_REFS_RECEIVED:
            RefsReceived(message);
            break;
        default:
            BLooper::DispatchMessage(message, handler);
    }
}

void BApplication::DispatchArgv(BMessage* message) {
    std::vector<std::string> argumentList;
    const char* argument;
    for (int32 index = 0; message->FindString("argv", index, &argument) == B_OK; ++index)
        argumentList.emplace_back(argument);
    // Pointers are taken only once argumentList is complete, since a growing vector moves its
    // strings. The closing null is not counted: two arguments give argc 2 and three pointers. They
    // are valid only during the ArgvReceived call.
    std::vector<char*> argv;
    for (std::string& text : argumentList)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    ArgvReceived(static_cast<int32>(argumentList.size()), argv.data());
}

void BApplication::MessagePosted() {
    backend::WakeIfSelected();
}

void BApplication::RegisterWindow(BLooper* window) {
    if (window == nullptr)
        return;
    // The threads of windows closed meanwhile are joined here, so that a long session does
    // not keep them all until Run ends.
    JoinEndingWindows(Which::Finished);
    window->messagePort->PromiseJoin();
    std::lock_guard lock(windowsMutex);
    // The entry shares ownership of the port, so the thread can still be joined after the window
    // object is gone.
    windows.push_back({window, BMessenger(window), window->messagePort});
}

void BApplication::UnregisterWindow(BLooper* window) {
    std::lock_guard lock(windowsMutex);
    auto found = std::find_if(windows.begin(), windows.end(), [window](const WindowEntry& entry) {
        return entry.window == window;
    });
    if (found == windows.end())
        return;
    // Both steps happen under one lock, so JoinEndingWindows finds the port in one list or the
    // other. An unknown window, or a second call, changes nothing.
    endedWindows.push_back(found->port);
    windows.erase(found);
}

int32 BApplication::CountWindows() const {
    std::lock_guard lock(windowsMutex);
    return static_cast<int32>(windows.size());
}

BLooper* BApplication::WindowLooperAt(int32 index) const {
    std::lock_guard lock(windowsMutex);
    return index >= 0 && index < static_cast<int32>(windows.size()) ? windows[index].window
                                                                    : nullptr;
}

std::vector<BMessenger> BApplication::WindowMessengers() const {
    std::lock_guard lock(windowsMutex);
    std::vector<BMessenger> messengers;
    for (const WindowEntry& entry : windows)
        messengers.push_back(entry.messenger);
    return messengers;
}
