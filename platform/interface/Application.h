// The application object: the looper of the main thread, which also runs the display
// backend's event loop, and the list of the windows that are alive. `be_app` points to it
// while it exists; there is one at a time. `main` creates it, calls Run and deletes it.
// It joins the threads of its windows, so that none of them outlives Run (or, for an
// application that never runs, its destructor).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Looper.h"
#include "Messenger.h"

class BApplication : public BLooper {
public:
    // Reads the process's arguments from /proc/self/cmdline.
    explicit BApplication(const char* signature);
    BApplication(const char* signature, int argc, char** argv);
    // Quits the windows still alive and waits for their threads.
    ~BApplication() override;

    // B_OK, or B_NOT_ALLOWED when another application object exists (this one is then
    // inert: be_app stays the other, Run returns at once).
    status_t InitCheck() const { return initStatus; }
    const char* Signature() const { return signature.c_str(); }

    // Runs the loop on the calling (main) thread and returns when the application quits,
    // once every window has been quit and its thread has ended; the display backend is then
    // torn down. B_ARGV_RECEIVED (with more than one argument) and B_READY_TO_RUN are
    // handled first.
    thread_id Run() override;
    // Makes Run return; does not delete the application.
    void Quit() override;
    // Asks every window, under its lock; when all agree, quits them and agrees.
    bool QuitRequested() override;

    virtual void ReadyToRun();
    virtual void ArgvReceived(int32 argc, char** argv);
    // Called for B_REFS_RECEIVED.
    virtual void RefsReceived(BMessage* message);

    void DispatchMessage(BMessage* message, BHandler* handler) override;

    // For the kit's BWindow: a window registers itself when made, before its thread starts,
    // and unregisters when deleted; the application then joins its thread. Any thread.
    void RegisterWindow(BLooper* window);
    void UnregisterWindow(BLooper* window);
    int32 CountWindows() const;
    // The index-th registered window, or null.
    BLooper* WindowLooperAt(int32 index) const;

protected:
    // Wakes the backend so that the main thread handles the message.
    void MessagePosted() override;

private:
    struct WindowEntry {
        BLooper* window;
        BMessenger messenger;
        std::shared_ptr<LooperPort> port;
    };

    void Start(const char* signature);
    void QueueStartMessages();
    void DispatchArgv(BMessage* message);
    std::vector<BMessenger> WindowMessengers() const;
    void QuitWindows(const std::vector<BMessenger>& windows);
    // Quits every window and returns once all their threads have ended.
    void EndWindows();
    // Joins the threads of the windows that are ending. `Which::Quitting`: of every window
    // that has unregistered or is quitting, waiting for them; `Which::Finished`: only of
    // those already deleted, which costs no wait.
    enum class Which { Quitting, Finished };
    void JoinEndingWindows(Which which);

    std::string signature;
    std::vector<std::string> arguments;
    status_t initStatus = B_OK;
    bool started = false;

    mutable std::mutex windowsMutex;
    std::vector<WindowEntry> windows;
    // Windows that have unregistered and whose threads have not been joined yet.
    std::vector<std::shared_ptr<LooperPort>> endedWindows;
};

extern BApplication* be_app;
