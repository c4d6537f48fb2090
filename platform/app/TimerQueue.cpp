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
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    if (thread.joinable())
        thread.join();
}

TimerQueue::Id TimerQueue::Add(const BMessenger& target, const BMessage& message,
                               bigtime_t interval, int32 count) {
    if (count == 0 || interval < 1)
        return 0;
    std::lock_guard lock(mutex);
    Id id = nextId++;
    entries.push_back(Entry{id, target, message, interval, count, Later(NowLocked(), interval)});
    StartThreadLocked();
    changed.notify_all();
    return id;
}

void TimerQueue::Remove(Id id) {
    std::lock_guard lock(mutex);
    std::erase_if(entries, [id](const Entry& entry) { return entry.id == id; });
    changed.notify_all();
}

void TimerQueue::HoldManualClock() {
    std::lock_guard lock(mutex);
    if (manualHolders++ == 0)
        manualNow = system_time();
    changed.notify_all();
}

void TimerQueue::ReleaseManualClock() {
    std::lock_guard lock(mutex);
    if (manualHolders > 0)
        manualHolders--;
    changed.notify_all();
}

void TimerQueue::AdvanceManualClockTo(bigtime_t when) {
    std::lock_guard lock(mutex);
    if (manualHolders == 0)
        return;
    manualNow = std::max(manualNow, when);
    PostDueLocked(manualNow);
}

bigtime_t TimerQueue::Now() const {
    std::lock_guard lock(mutex);
    return NowLocked();
}

bigtime_t TimerQueue::NowLocked() const {
    return manualHolders > 0 ? manualNow : system_time();
}

std::optional<bigtime_t> TimerQueue::NextDeadline() const {
    std::lock_guard lock(mutex);
    return NextDeadlineLocked();
}

std::optional<bigtime_t> TimerQueue::NextDeadlineLocked() const {
    auto earliest = std::min_element(entries.begin(), entries.end(),
                                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    if (earliest == entries.end())
        return std::nullopt;
    return earliest->due;
}

void TimerQueue::PostDueLocked(bigtime_t now) {
    // In the order of their deadlines, and of their scheduling where those are equal.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.id < b.id;
    });
    for (auto entry = entries.begin(); entry != entries.end();) {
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
            entry = entries.erase(entry);
            continue;
        }
        entry->due = Later(now - (now - entry->due) % entry->interval, entry->interval);
        ++entry;
    }
}

void TimerQueue::StartThreadLocked() {
    if (!thread.joinable())
        thread = std::thread([this] { RunThread(); });
}

void TimerQueue::RunThread() {
    std::unique_lock lock(mutex);
    while (!stopping) {
        std::optional<bigtime_t> next = NextDeadlineLocked();
        // The manual clock's deadlines are met by whoever advances it.
        if (manualHolders > 0 || !next) {
            changed.wait(lock);
            continue;
        }
        bigtime_t now = system_time();
        if (*next > now) {
            changed.wait_for(lock, std::chrono::microseconds(std::min(*next - now, kLongestWait)));
            continue;
        }
        PostDueLocked(now);
    }
}
