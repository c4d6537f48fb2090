// The part of a looper that outlives it: its message queue, its lock and its thread. The
// looper and every messenger to it share one, so that posting to or locking a looper that
// has quit fails cleanly instead of touching a deleted object. Private to the kit.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "Looper.h"
#include "Message.h"

struct QueuedMessage {
    std::unique_ptr<BMessage> message;
    // Null: the looper's preferred handler at the time of dispatch.
    BHandler* target = nullptr;
};

class LooperPort {
public:
    explicit LooperPort(BLooper* looper) : ownerLooper(looper) {}
    LooperPort(const LooperPort&) = delete;
    LooperPort& operator=(const LooperPort&) = delete;

    // The looper until it has been deleted (or its loop has ended for good), then null.
    BLooper* Looper() const;

    enum class Place { Back, Front };
    // Queues the message and then calls the looper's MessagePosted(); B_BAD_PORT_ID once
    // closed.
    status_t Post(std::unique_ptr<BMessage> message, BHandler* target, Place place = Place::Back);
    // Blocks for the next message; nothing once closed. The port counts as busy until
    // FinishMessage().
    std::optional<QueuedMessage> WaitForNext();
    // The next message if there is one, without blocking; busy like WaitForNext.
    std::optional<QueuedMessage> TakeNext();
    void FinishMessage();
    size_t CountQueued() const;
    bool HasQueued(uint32 what) const;

    // Refuses further messages and locks, deletes the queued messages, and waits for the
    // MessagePosted() calls in progress. Idempotent.
    void Close();
    bool IsClosed() const { return closed.load(std::memory_order_acquire); }
    // The looper's loop is over for good: it has been deleted, or its Run returned.
    void MarkFinished();
    // Until idle and open, or finished. B_WOULD_BLOCK when the caller holds the lock.
    status_t WaitForIdle(bigtime_t timeout);

    // Recursive. B_BAD_VALUE once closed (the owner's nested locks still succeed),
    // B_TIMED_OUT when not acquired in time.
    status_t Lock(bigtime_t timeout);
    // Acquires even when closed, for deleting the looper.
    void LockForTeardown();
    void Unlock();
    // Releases every level of the lock that the caller holds.
    void UnlockFully();
    bool IsLockedByCaller() const { return owner.load() == current_thread_id(); }
    thread_id LockingThread() const { return owner.load(); }

    // Starts the looper's thread and returns its id once it runs.
    thread_id StartThread(std::function<void()> body);
    // For a looper driven by another loop: the calling thread handles its messages.
    void AdoptCallingThread() { threadId.store(current_thread_id()); }
    thread_id Thread() const { return threadId.load(); }
    bool HasOwnThread() const { return ownThread.load(); }
    // Returns once the thread has ended. Any number of threads may wait; one of them joins.
    // Returns at once for a thread that was never started or has been let go.
    void JoinThread();
    // Someone (the application, for its windows) will join the thread even when it ends on
    // its own, so it is not let go.
    void PromiseJoin();
    // Called by the looper's thread itself when it ends on its own: lets the thread go
    // unless a join was promised.
    void DetachThread();

private:
    enum class Closing { Refuses, Ignored };
    status_t Acquire(bigtime_t timeout, Closing closing);
    enum class Levels { One, All };
    void Release(Levels levels);
    std::optional<QueuedMessage> TakeFrontLocked();

    BLooper* const ownerLooper;

    mutable std::mutex queueMutex;
    // Signals every change of the queue and of busy, closed, finished and postsInFlight.
    std::condition_variable queueChanged;
    std::deque<QueuedMessage> queue;
    bool busy = false;
    bool finished = false;
    int32 postsInFlight = 0;
    // Written under queueMutex; read without it by Lock and IsClosed.
    std::atomic<bool> closed{false};

    // The looper's lock: a recursive lock with an owner, built on a mutex and a condition
    // variable so that it can time out and be refused once the looper quits.
    std::mutex lockMutex;
    std::condition_variable lockReleased;
    std::atomic<thread_id> owner{-1};  // written under lockMutex
    int32 lockDepth = 0;               // under lockMutex

    // thread, joinPromised and joining; threadJoined signals the end of a join.
    std::mutex threadMutex;
    std::condition_variable threadJoined;
    std::thread thread;
    bool joinPromised = false;
    bool joining = false;
    std::atomic<thread_id> threadId{-1};
    std::atomic<bool> ownThread{false};
};
