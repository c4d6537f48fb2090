#include "TimerQueue.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace {

// The thread wakes at least this often, so that a deadline at the end of time never turns
// into a wait the standard clocks cannot represent.
constexpr bigtime_t kLongestWait = 60 * 1000 * 1000;

// `from` + `by`, held at the end of time rather than wrapping around.
bigtime_t Later(bigtime_t from, bigtime_t by) {
    constexpr bigtime_t kEnd = std::numeric_limits<bigtime_t>::max();
    return by > kEnd - from ? kEnd : from + by;
}

}  // namespace

TimerQueue& TimerQueue::Instance() {
    static TimerQueue queue;
    return queue;
}

TimerQueue::~TimerQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

TimerQueue::Id TimerQueue::Add(const BMessenger& target, const BMessage& message,
                               bigtime_t interval, int32 count) {
    if (count == 0 || interval < 1)
        return 0;
    std::lock_guard lock(mutex_);
    Id id = nextId_++;
    entries_.push_back(Entry{id, target, message, interval, count, Later(NowLocked(), interval)});
    StartThreadLocked();
    changed_.notify_all();
    return id;
}

void TimerQueue::Remove(Id id) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    changed_.notify_all();
}

void TimerQueue::HoldManualClock() {
    std::lock_guard lock(mutex_);
    if (manualHolders_++ == 0)
        manualNow_ = system_time();
    changed_.notify_all();
}

void TimerQueue::ReleaseManualClock() {
    std::lock_guard lock(mutex_);
    if (manualHolders_ > 0)
        manualHolders_--;
    changed_.notify_all();
}

void TimerQueue::AdvanceManualClockTo(bigtime_t when) {
    std::lock_guard lock(mutex_);
    if (manualHolders_ == 0)
        return;
    manualNow_ = std::max(manualNow_, when);
    PostDueLocked(manualNow_);
}

bigtime_t TimerQueue::Now() const {
    std::lock_guard lock(mutex_);
    return NowLocked();
}

bigtime_t TimerQueue::NowLocked() const {
    return manualHolders_ > 0 ? manualNow_ : system_time();
}

std::optional<bigtime_t> TimerQueue::NextDeadline() const {
    std::lock_guard lock(mutex_);
    return NextDeadlineLocked();
}

std::optional<bigtime_t> TimerQueue::NextDeadlineLocked() const {
    auto earliest = std::min_element(entries_.begin(), entries_.end(),
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (earliest == entries_.end())
        return std::nullopt;
    return earliest->due;
}

void TimerQueue::PostDueLocked(bigtime_t now) {
    // In the order of their deadlines, and of their scheduling where those are equal.
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        if (entry->due > now) {
            ++entry;
            continue;
        }
        // Posting only queues the message, so holding the lock meanwhile blocks no one for
        // long, and Remove can promise that nothing follows it.
        bool delivered = entry->target.SendMessage(&entry->message) == B_OK;
        if (entry->remaining > 0)
            entry->remaining--;
        if (!delivered || entry->remaining == 0) {
            entry = entries_.erase(entry);
            continue;
        }
        entry->due = Later(now - (now - entry->due) % entry->interval, entry->interval);
        ++entry;
    }
}

void TimerQueue::StartThreadLocked() {
    if (!thread_.joinable())
        thread_ = std::thread([this] { RunThread(); });
}

void TimerQueue::RunThread() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        std::optional<bigtime_t> next = NextDeadlineLocked();
        // The manual clock's deadlines are met by whoever advances it.
        if (manualHolders_ > 0 || !next) {
            changed_.wait(lock);
            continue;
        }
        bigtime_t now = system_time();
        if (*next > now) {
            changed_.wait_for(lock, std::chrono::microseconds(std::min(*next - now, kLongestWait)));
            continue;
        }
        PostDueLocked(now);
    }
}
