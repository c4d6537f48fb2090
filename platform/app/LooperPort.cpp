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

std::chrono::steady_clock::time_point DeadlineAfter(bigtime_t timeout) {
    return std::chrono::steady_clock::now() +
           std::chrono::microseconds(std::max<bigtime_t>(0, timeout));
}

}  // namespace

BLooper* LooperPort::Looper() const {
    std::lock_guard lock(queueMutex_);
    return finished_ ? nullptr : looper_;
}

status_t LooperPort::Post(std::unique_ptr<BMessage> message, BHandler* target, Place place) {
    {
        std::lock_guard lock(queueMutex_);
        if (closed_)
            return B_BAD_PORT_ID;
        QueuedMessage entry{std::move(message), target};
        if (place == Place::Front)
            queue_.push_front(std::move(entry));
        else
            queue_.push_back(std::move(entry));
        ++postsInFlight_;
        queueChanged_.notify_all();
    }
    // Close() waits for this call, so the looper cannot be deleted meanwhile.
    looper_->MessagePosted();
    std::lock_guard lock(queueMutex_);
    --postsInFlight_;
    queueChanged_.notify_all();
    return B_OK;
}

std::optional<QueuedMessage> LooperPort::TakeFrontLocked() {
    if (closed_ || queue_.empty())
        return std::nullopt;
    QueuedMessage entry = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    return entry;
}

std::optional<QueuedMessage> LooperPort::WaitForNext() {
    std::unique_lock lock(queueMutex_);
    queueChanged_.wait(lock, [this] { return closed_ || !queue_.empty(); });
    return TakeFrontLocked();
}

std::optional<QueuedMessage> LooperPort::TakeNext() {
    std::lock_guard lock(queueMutex_);
    return TakeFrontLocked();
}

void LooperPort::FinishMessage() {
    std::lock_guard lock(queueMutex_);
    busy_ = false;
    queueChanged_.notify_all();
}

size_t LooperPort::CountQueued() const {
    std::lock_guard lock(queueMutex_);
    return queue_.size();
}

bool LooperPort::HasQueued(uint32 what) const {
    std::lock_guard lock(queueMutex_);
    return std::any_of(queue_.begin(), queue_.end(),
                       [what](const QueuedMessage& entry) { return entry.message->what == what; });
}

void LooperPort::Close() {
    std::deque<QueuedMessage> dropped;
    {
        std::unique_lock lock(queueMutex_);
        closed_ = true;
        dropped.swap(queue_);
        queueChanged_.notify_all();
        queueChanged_.wait(lock, [this] { return postsInFlight_ == 0; });
    }
    // Taken so that no waiter misses the change between testing it and sleeping.
    std::lock_guard guard(lockMutex_);
    lockReleased_.notify_all();
}

void LooperPort::MarkFinished() {
    std::lock_guard lock(queueMutex_);
    finished_ = true;
    queueChanged_.notify_all();
}

status_t LooperPort::WaitForIdle(bigtime_t timeout) {
    if (IsLockedByCaller())
        return B_WOULD_BLOCK;
    auto done = [this] { return finished_ || (!closed_ && queue_.empty() && !busy_); };
    std::unique_lock lock(queueMutex_);
    if (IsForever(timeout)) {
        queueChanged_.wait(lock, done);
        return B_OK;
    }
    return queueChanged_.wait_until(lock, DeadlineAfter(timeout), done) ? B_OK : B_TIMED_OUT;
}

status_t LooperPort::Acquire(bigtime_t timeout, Closing closing) {
    thread_id caller = current_thread_id();
    std::unique_lock guard(lockMutex_);
    if (owner_.load() == caller) {
        ++lockDepth_;
        return B_OK;
    }
    // A looper that quits turns away its waiters at once instead of after its teardown.
    auto refused = [&] { return closing == Closing::Refuses && IsClosed(); };
    auto available = [&] { return owner_.load() < 0 || refused(); };
    if (IsForever(timeout))
        lockReleased_.wait(guard, available);
    else if (!lockReleased_.wait_until(guard, DeadlineAfter(timeout), available))
        return B_TIMED_OUT;
    if (refused())
        return B_BAD_VALUE;
    owner_.store(caller);
    lockDepth_ = 1;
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
    std::lock_guard guard(lockMutex_);
    if (owner_.load() != current_thread_id())
        return;
    lockDepth_ = levels == Levels::All ? 0 : lockDepth_ - 1;
    if (lockDepth_ > 0)
        return;
    owner_.store(-1);
    lockReleased_.notify_all();
}

thread_id LooperPort::StartThread(std::function<void()> body) {
    std::promise<void> started;
    std::future<void> running = started.get_future();
    ownThread_.store(true);
    // Held until thread_ is set: the body may end the thread (DetachThread) at once.
    std::lock_guard lock(threadMutex_);
    thread_ = std::thread([this, body = std::move(body), started = std::move(started)]() mutable {
        threadId_.store(current_thread_id());
        started.set_value();
        body();
    });
    running.wait();
    return threadId_.load();
}

void LooperPort::JoinThread() {
    std::unique_lock lock(threadMutex_);
    if (!thread_.joinable()) {
        threadJoined_.wait(lock, [this] { return !joining_; });
        return;
    }
    // Joined outside the mutex: the thread takes it itself on its way out.
    std::thread ending = std::move(thread_);
    joining_ = true;
    lock.unlock();
    ending.join();
    lock.lock();
    joining_ = false;
    threadJoined_.notify_all();
}

void LooperPort::PromiseJoin() {
    std::lock_guard lock(threadMutex_);
    joinPromised_ = true;
}

void LooperPort::DetachThread() {
    std::lock_guard lock(threadMutex_);
    if (!joinPromised_ && thread_.joinable())
        thread_.detach();
}
