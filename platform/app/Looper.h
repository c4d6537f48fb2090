// A message loop: a queue of messages handled one at a time, each with the looper locked,
// on the looper's own thread (Run) or on the thread of a loop that drives it
// (DispatchPendingMessages). The looper owns the queued messages and its common filters,
// not the handlers added to it.
//
// Lifetime: Quit() stops the loop and deletes the looper.
// - Called on the looper's thread (from a handler), the current message is finished, then
//   the thread deletes the looper as its last act.
// - Called from another thread, the caller must hold the lock (Quit takes it if it can).
//   Quit consumes the lock: it stops the thread, which deletes the looper, and returns once
//   the looper is gone. Do not Unlock afterwards.
// - A looper that was never run is deleted at once.
// Messages still queued are deleted; posting to a looper that has quit fails with
// B_BAD_PORT_ID. Use a BMessenger to reach a looper that may be deleted at any moment.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Errors.h"
#include "Handler.h"

class BMessage;
class BMessageFilter;
class LooperPort;

// The kernel's id of a thread; negative for none.
typedef int32 thread_id;

inline constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;

// The id of the calling thread.
thread_id current_thread_id();

class BLooper : public BHandler {
public:
    explicit BLooper(const char* name = nullptr);
    // Deleting a looper directly is for one that does not run; a running one is stopped
    // first, but its subclass has already been destroyed by then: use Quit().
    ~BLooper() override;

    // Starts the looper's thread and returns its id; B_NOT_ALLOWED when already started.
    virtual thread_id Run();
    // See the lifetime notes above.
    virtual void Quit();
    // Asked on B_QUIT_REQUESTED; the default agrees.
    virtual bool QuitRequested();

    // Queues a copy of the message; the caller keeps its own. A null handler means the
    // preferred handler at the time of dispatch. B_BAD_VALUE for a null message,
    // B_MISMATCHED_VALUES for a handler of another looper, B_BAD_PORT_ID once quit.
    status_t PostMessage(BMessage* message, BHandler* handler = nullptr);
    status_t PostMessage(uint32 what, BHandler* handler = nullptr);

    // B_QUIT_REQUESTED to the looper itself runs QuitRequested() and then Quit(); every
    // other message goes to handler->MessageReceived().
    virtual void DispatchMessage(BMessage* message, BHandler* handler);
    // The message being dispatched, or null.
    BMessage* CurrentMessage() const { return currentMessage; }

    // Recursive, from any thread; false once the looper is quitting.
    bool Lock();
    void Unlock();
    // Whether the calling thread holds the lock.
    bool IsLocked() const;
    // B_TIMED_OUT when not acquired in time, B_BAD_VALUE once the looper is quitting.
    status_t LockWithTimeout(bigtime_t timeout);
    // The thread that handles the messages; negative before Run.
    thread_id Thread() const;
    // The thread that holds the lock; negative when none does.
    thread_id LockingThread() const;

    // With the looper locked. The looper itself is its first handler. A handler already
    // added to another looper is ignored.
    void AddHandler(BHandler* handler);
    // False for the looper itself and for a handler of another looper. Messages queued
    // for the handler are then no longer delivered to it.
    bool RemoveHandler(BHandler* handler);
    int32 CountHandlers() const { return static_cast<int32>(handlers.size()); }
    BHandler* HandlerAt(int32 index) const;
    // The handler of messages posted without one; the looper itself unless set.
    BHandler* PreferredHandler() const;
    void SetPreferredHandler(BHandler* handler);

    // With the looper locked. The looper owns the filter until it is removed; a filter
    // already installed somewhere is ignored. Filters run in the order of addition.
    void AddCommonFilter(BMessageFilter* filter);
    // Hands the filter back to the caller; false when it is not installed here.
    bool RemoveCommonFilter(BMessageFilter* filter);
    int32 CountCommonFilters() const { return static_cast<int32>(filters.size()); }
    BMessageFilter* CommonFilterAt(int32 index) const;

    // From another thread: blocks until no message is queued or being handled (B_OK), the
    // looper has quit (B_OK), or the timeout passes (B_TIMED_OUT). B_WOULD_BLOCK when
    // called while handling one of this looper's messages.
    status_t WaitForIdle(bigtime_t timeout = B_INFINITE_TIMEOUT);

protected:
    // Called by the loop for each message with the looper locked; `target` is the handler
    // the message was posted to (the preferred handler resolved). The default calls
    // FilterAndDispatch.
    virtual void ProcessMessage(BMessage* message, BHandler* target);
    // Runs the common filters (which may replace the target or drop the message), then
    // DispatchMessage, with CurrentMessage() set meanwhile. The handler may quit the looper
    // during dispatch: deletion waits until the loop has finished the message.
    void FilterAndDispatch(BMessage* message, BHandler* target);
    // Whether a message with that code is waiting in the queue.
    bool HasQueuedMessage(uint32 what) const;
    // Called on the posting thread, without the looper's lock, after a message has been
    // queued. It must neither lock this looper nor post to it. The default does nothing.
    virtual void MessagePosted();
    // For a looper driven by another loop: handles, on the calling thread, the messages
    // queued at the time of the call. False once the looper has been asked to quit (a
    // looper that quit itself meanwhile has then been deleted).
    bool DispatchPendingMessages();

private:
    friend class BApplication;
    friend class BMessenger;
    friend class LooperPort;

    // Who ended the loop, and so who deletes the looper and joins its thread.
    enum class Ending { Running, QuitByHandler, QuitFromOutside };

    void Loop();
    // Locks, processes one dequeued message and unlocks; false when the looper is quitting.
    bool ProcessQueued(BMessage* message, BHandler* target);
    void DeleteAfterLoop();
    BHandler* ResolveTarget(BHandler* target) const;
    bool IsAttached(const BHandler* handler) const;
    // The target after the common filters, or null when a filter drops the message.
    BHandler* RunCommonFilters(BMessage* message, BHandler* target);

    std::shared_ptr<LooperPort> messagePort;
    std::vector<BHandler*> handlers;
    BHandler* preferred = nullptr;
    std::vector<std::unique_ptr<BMessageFilter>> filters;
    BMessage* currentMessage = nullptr;
    // The thread inside ProcessQueued; written and read with the lock held.
    thread_id processingThread = -1;
    Ending ending = Ending::Running;
};
