/*
 * Passes messages from any posting thread to one looper, and keeps the looper's recursive lock and
 * its thread handle. Each concern has its own mutex: queueMutex for the queue and its flags,
 * lockMutex for owner and depth, threadMutex for the handle. Whoever takes an entry with
 * WaitForNext or TakeNext must call FinishMessage after handling it, or WaitForIdle keeps waiting.
 * Close drops the queue, refuses further posts and turns away threads blocked in Lock, while
 * MarkFinished lets idle waiters go.
 */
#include "LooperPort.h"

#include <algorithm>
#include <chrono>
#include <future>

namespace {

// Longer waits count as waiting forever; it also keeps the clock arithmetic from overflowing.
constexpr bigtime_t kLongestWait = 100LL * 365 * 24 * 3600 * 1000000;

bool IsForever(bigtime_t timeout) {
    return timeout >= kLongestWait;
}

// A negative timeout counts as zero, so the wait tests its condition and gives up at once. Callers
// rule out IsForever first, which keeps the sum in range.
std::chrono::steady_clock::time_point DeadlineAfter(bigtime_t timeout) {
    return std::chrono::steady_clock::now() +
           std::chrono::microseconds(std::max<bigtime_t>(0, timeout));
}

}  // namespace

BLooper* LooperPort::Looper() const {
    std::lock_guard lock(queueMutex);
    return finished ? nullptr : ownerLooper;
}

status_t LooperPort::Post(std::unique_ptr<BMessage> message, BHandler* target, Place place) {
    {
        std::lock_guard lock(queueMutex);
        if (closed)
            return B_BAD_PORT_ID;
        QueuedMessage entry{std::move(message), target};
        if (place == Place::Front)
            queue.push_front(std::move(entry));
        else
            queue.push_back(std::move(entry));
        // Counted under the same lock as the closed test: either Close sees this post and waits
        // for it, or the post sees the closed port.
        ++postsInFlight;
        queueChanged.notify_all();
    }
    // Close() waits for this call, so the looper cannot be deleted meanwhile.
    ownerLooper->MessagePosted();
    std::lock_guard lock(queueMutex);
    --postsInFlight;
    queueChanged.notify_all();
    return B_OK;
}

// The caller must hold queueMutex. Setting busy together with the pop leaves no moment in which
// WaitForIdle could see an empty queue while a message is still to be handled.
std::optional<QueuedMessage> LooperPort::TakeFrontLocked() {
    if (closed || queue.empty())
        return std::nullopt;
    QueuedMessage entry = std::move(queue.front());
    queue.pop_front();
    busy = true;
    return entry;
}

// An empty result here means the port is closed; from TakeNext it may also mean that nothing is
// queued.
std::optional<QueuedMessage> LooperPort::WaitForNext() {
    std::unique_lock lock(queueMutex);
    queueChanged.wait(lock, [this] { return closed || !queue.empty(); });
    return TakeFrontLocked();
}

std::optional<QueuedMessage> LooperPort::TakeNext() {
    std::lock_guard lock(queueMutex);
    return TakeFrontLocked();
}

void LooperPort::FinishMessage() {
    std::lock_guard lock(queueMutex);
    busy = false;
    queueChanged.notify_all();
}

size_t LooperPort::CountQueued() const {
    std::lock_guard lock(queueMutex);
    return queue.size();
}

bool LooperPort::HasQueued(uint32 what) const {
    std::lock_guard lock(queueMutex);
    return std::any_of(queue.begin(), queue.end(),
                       [what](const QueuedMessage& entry) { return entry.message->what == what; });
}

void LooperPort::Close() {
    // Declared outside the locked scopes, so the dropped messages are destroyed after both mutexes
    // are released.
    std::deque<QueuedMessage> dropped;
    {
        std::unique_lock lock(queueMutex);
        closed = true;
        dropped.swap(queue);
        queueChanged.notify_all();
        queueChanged.wait(lock, [this] { return postsInFlight == 0; });
    }
    // Taken so that no waiter misses the change between testing it and sleeping.
    std::lock_guard guard(lockMutex);
    lockReleased.notify_all();
}

void LooperPort::MarkFinished() {
    std::lock_guard lock(queueMutex);
    finished = true;
    queueChanged.notify_all();
}

status_t LooperPort::WaitForIdle(bigtime_t timeout) {
    if (IsLockedByCaller())
        return B_WOULD_BLOCK;
    // Between Close and MarkFinished neither half holds, so waiters stay until the looper has
    // finished, although the queue is already empty.
    auto done = [this] { return finished || (!closed && queue.empty() && !busy); };
    std::unique_lock lock(queueMutex);
    if (IsForever(timeout)) {
        queueChanged.wait(lock, done);
        return B_OK;
    }
    return queueChanged.wait_until(lock, DeadlineAfter(timeout), done) ? B_OK : B_TIMED_OUT;
}

status_t LooperPort::Acquire(bigtime_t timeout, Closing closing) {
    thread_id caller = current_thread_id();
    std::unique_lock guard(lockMutex);
    // The owner gets in again without waiting, even on a closed port. Two calls give depth 2 and
    // need two Unlocks.
    if (owner.load() == caller) {
        ++lockDepth;
        return B_OK;
    }
    // A looper that quits turns away its waiters at once instead of after its teardown.
    auto refused = [&] { return closing == Closing::Refuses && IsClosed(); };
    auto available = [&] { return owner.load() < 0 || refused(); };
    if (IsForever(timeout))
        lockReleased.wait(guard, available);
    else if (!lockReleased.wait_until(guard, DeadlineAfter(timeout), available))
        return B_TIMED_OUT;
    // The wait also ends on closing, and a closed port refuses newcomers even when the lock is
    // free.
    if (refused())
        return B_BAD_VALUE;
    owner.store(caller);
    lockDepth = 1;
    return B_OK;
}

status_t LooperPort::Lock(bigtime_t timeout) {
    return Acquire(timeout, Closing::Refuses);
}

void LooperPort::LockForTeardown() {
    Acquire(B_INFINITE_TIMEOUT, Closing::Ignored);
}

void LooperPort::Unlock() {
    Release(Levels::One);
}

void LooperPort::UnlockFully() {
    Release(Levels::All);
}

void LooperPort::Release(Levels levels) {
    std::lock_guard guard(lockMutex);
    if (owner.load() != current_thread_id())
        return;
    lockDepth = levels == Levels::All ? 0 : lockDepth - 1;
    if (lockDepth > 0)
        return;
    owner.store(-1);
    lockReleased.notify_all();
}

thread_id LooperPort::StartThread(std::function<void()> body) {
    std::promise<void> started;
    std::future<void> running = started.get_future();
    ownThread.store(true);
    // Held until thread is set: the body may end the thread (DetachThread) at once.
    std::lock_guard lock(threadMutex);
    thread = std::thread([this, body = std::move(body), started = std::move(started)]() mutable {
        threadId.store(current_thread_id());
        started.set_value();
        body();
    });
    // The thread signals before it runs body, so this wait under threadMutex ends even if body
    // needs that mutex.
    running.wait();
    return threadId.load();
}

void LooperPort::JoinThread() {
    std::unique_lock lock(threadMutex);
    if (!thread.joinable()) {
        threadJoined.wait(lock, [this] { return !joining; });
        return;
    }
    // Joined outside the mutex: the thread takes it itself on its way out.
    std::thread ending = std::move(thread);
    // Set in the same locked stretch that takes the handle, so a second caller finds either a
    // joinable thread or a join to wait for.
    joining = true;
    lock.unlock();
    ending.join();
    lock.lock();
    joining = false;
    threadJoined.notify_all();
}

void LooperPort::PromiseJoin() {
    std::lock_guard lock(threadMutex);
    joinPromised = true;
}

// After PromiseJoin the handle stays joinable, left for JoinThread to collect.
void LooperPort::DetachThread() {
    std::lock_guard lock(threadMutex);
    if (!joinPromised && thread.joinable())
        thread.detach();
}
