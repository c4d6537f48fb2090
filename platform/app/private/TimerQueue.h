// The schedule behind BMessageRunner: messages posted to messengers at deadlines, by one
// thread for the whole process. Private to the kit.
//
// Its clock is the real one (system_time) unless a test takes the manual clock, on which time
// stands still until the test advances it; the messages due by then are posted by the call
// that advances it, on the caller's thread, so that tests see timers fire in a known order at
// known times without waiting for anything.
#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "Message.h"
#include "Messenger.h"

class TimerQueue {
public:
    using Id = uint64;

    static TimerQueue& Instance();
    ~TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    // Posts a copy of `message` to `target` `interval` from now, then every `interval`,
    // `count` times (forever when negative). A deadline that comes while the clock is
    // already past the next one posts once and goes on from the next deadline still ahead:
    // a busy target is not flooded with the ticks it missed. A target that is gone ends the
    // schedule. Returns 0, and schedules nothing, for a count of 0 or an interval below 1.
    Id Add(const BMessenger& target, const BMessage& message, bigtime_t interval, int32 count);
    // Nothing more is posted for `id` once this returns; unknown ids are ignored.
    void Remove(Id id);

    // Counted: the clock is manual while at least one user holds it. It starts where the real
    // clock is when the first user takes it.
    void HoldManualClock();
    void ReleaseManualClock();
    // Moves the manual clock to `when` (never back) and posts what is due by then.
    void AdvanceManualClockTo(bigtime_t when);
    // The clock's time now.
    bigtime_t Now() const;
    // The earliest deadline scheduled, if any.
    std::optional<bigtime_t> NextDeadline() const;

private:
    struct Entry {
        Id id;
        BMessenger target;
        BMessage message;
        bigtime_t interval;
        int32 remaining;  // negative: forever
        bigtime_t due;
    };

    TimerQueue() = default;
    bigtime_t NowLocked() const;
    std::optional<bigtime_t> NextDeadlineLocked() const;
    // Posts every entry due at `now` once and reschedules or drops it.
    void PostDueLocked(bigtime_t now);
    void StartThreadLocked();
    void RunThread();

    mutable std::mutex mutex;
    // Signals a change of the schedule or of the clock, and the end.
    std::condition_variable changed;
    std::vector<Entry> entries;
    Id nextId = 1;
    int32 manualHolders = 0;
    bigtime_t manualNow = 0;
    bool stopping = false;
    std::thread thread;
};
