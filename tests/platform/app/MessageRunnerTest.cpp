// Message runners: when they post on the manual clock (first after one interval, then every
// interval, the count, missed ticks, deletion, targets that go away), that they post at all
// on the real clock, and that making and deleting them from many threads while they fire is
// safe.
#include "MessageRunner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "Looper.h"
#include "Message.h"
#include "Messenger.h"
#include "TimerQueue.h"

namespace {

// Twenty seconds, since WaitForTicks takes the number as microseconds. It bounds a hung test and
// does not slow a passing one.
constexpr bigtime_t kTimeout = 20 * 1000 * 1000;
constexpr uint32 kTick = 'tick';

// Counts the ticks it handles; Quit it from the test thread.
class TickCounter : public BLooper {
public:
    // The members below are initialised before this body runs, so the looper's thread finds the
    // mutex and the count ready once Run starts it.
    TickCounter() { Run(); }
    void MessageReceived(BMessage* message) override {
        if (message->what != kTick)
            return;
        std::lock_guard lock(mutex_);
        ticks_++;
        changed_.notify_all();
    }
    // Waits until the looper has worked off its queue, so that ticks already posted are in the
    // count. A timeout fails the test but still returns the count so far.
    int32 Ticks() {
        EXPECT_EQ(BMessenger(this).WaitForIdle(kTimeout), B_OK);
        std::lock_guard lock(mutex_);
        return ticks_;
    }
    // For the real clock, whose ticks come when they come.
    bool WaitForTicks(int32 count) {
        // The predicate is checked before the first wait, so ticks that came before the call count
        // too. The result is false only if the count is still short at the timeout.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::microseconds(kTimeout),
                                 [&] { return ticks_ >= count; });
    }
    // Quit must be called with the looper locked, and it deletes the looper. There is therefore no
    // Unlock, and the caller's pointer is dead afterwards.
    void QuitFromOutside() {
        Lock();
        Quit();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int32 ticks_ = 0;
};

// Time stands still but for Advance, which moves it on from where the test began.
class ManualClock {
public:
    ManualClock() {
        // The clock is held before it is read; the other way round, real time could pass between
        // the two and start_ would lie behind the held time.
        TimerQueue::Instance().HoldManualClock();
        start_ = TimerQueue::Instance().Now();
    }
    ~ManualClock() { TimerQueue::Instance().ReleaseManualClock(); }
    // The argument is a time since the start, not a step: AdvanceTo(100) followed by
    // AdvanceTo(250) moves the clock on by 150 the second time.
    void AdvanceTo(bigtime_t sinceStart) {
        TimerQueue::Instance().AdvanceManualClockTo(start_ + sinceStart);
    }

private:
    bigtime_t start_ = 0;
};

// A runner local to a test body goes first, then TearDown quits the looper, and the clock is
// released last with the fixture's members, so real time never reaches a fixture test's runner.
class MessageRunnerTest : public ::testing::Test {
protected:
    void TearDown() override { counter->QuitFromOutside(); }

    std::unique_ptr<BMessageRunner> Runner(bigtime_t interval, int32 count) {
        BMessage tick(kTick);
        return std::make_unique<BMessageRunner>(BMessenger(counter), &tick, interval, count);
    }

    ManualClock clock;
    TickCounter* counter = new TickCounter();
};

}  // namespace

TEST(MessageRunner, PostsOneIntervalAfterItIsMadeThenEveryIntervalUpToItsCount) {
    struct Step {
        // Both numbers are totals since the start of the case: the time to advance to and the
        // ticks handled by then.
        bigtime_t at;
        int32 ticks;
    };
    struct Case {
        const char* name;
        int32 count;
        std::vector<Step> steps;
    };
    // In "forever" the leap from 300 to 1000 passes seven due times but adds one tick, 3 to 4, and
    // 1100 adds the next. The steps at 99 and 199 catch a tick that comes early; those after the
    // last tick of "twice" and "once" catch one too many.
    const Case cases[] = {
        {"forever", -1, {{99, 0}, {100, 1}, {199, 1}, {200, 2}, {300, 3}, {1000, 4}, {1100, 5}}},
        {"twice", 2, {{100, 1}, {200, 2}, {300, 2}, {5000, 2}}},
        {"once", 1, {{50, 0}, {100, 1}, {200, 1}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ManualClock clock;
        TickCounter* counter = new TickCounter();
        BMessage tick(kTick);
        BMessageRunner runner(BMessenger(counter), &tick, 100, test.count);
        EXPECT_EQ(runner.InitCheck(), B_OK);
        for (const Step& step : test.steps) {
            SCOPED_TRACE(step.at);
            clock.AdvanceTo(step.at);
            EXPECT_EQ(counter->Ticks(), step.ticks);
        }
        counter->QuitFromOutside();
    }
}

TEST_F(MessageRunnerTest, ALeapOverManyTicksPostsOnceAndKeepsTheSchedule) {
    auto runner = Runner(100, -1);
    // Due times 100, 200, 300 and 400 have passed, and they yield a single post.
    clock.AdvanceTo(450);
    EXPECT_EQ(counter->Ticks(), 1);
    // The schedule stays on its multiples of the interval.
    clock.AdvanceTo(499);
    EXPECT_EQ(counter->Ticks(), 1);
    // Counting the interval from the leap would put the next tick at 550; it has to come at 500.
    clock.AdvanceTo(500);
    EXPECT_EQ(counter->Ticks(), 2);
}

TEST_F(MessageRunnerTest, NothingIsPostedOnceTheRunnerIsDeleted) {
    auto runner = Runner(100, -1);
    clock.AdvanceTo(100);
    // The tick posted at 100 may still be in the looper's queue here. Deleting the runner must not
    // take it back, hence the expected count of 1.
    runner.reset();
    clock.AdvanceTo(1000);
    EXPECT_EQ(counter->Ticks(), 1);
}

TEST_F(MessageRunnerTest, RunnersThatCannotPostAreRefused) {
    BMessage tick(kTick);
    // Each of these has one bad argument and is otherwise like a runner that works.
    BMessageRunner noMessage(BMessenger(counter), nullptr, 100);
    BMessageRunner noCount(BMessenger(counter), &tick, 100, 0);
    BMessageRunner noInterval(BMessenger(counter), &tick, 0);
    BMessageRunner negativeInterval(BMessenger(counter), &tick, -5);
    for (BMessageRunner* runner : {&noMessage, &noCount, &noInterval, &negativeInterval})
        EXPECT_EQ(runner->InitCheck(), B_BAD_VALUE);
    // Ten intervals go by to show that a refused runner has left nothing in the timer queue.
    clock.AdvanceTo(1000);
    EXPECT_EQ(counter->Ticks(), 0);
}

TEST_F(MessageRunnerTest, ATargetThatIsGoneEndsTheSchedule) {
    // A looper of its own, because TearDown still has to quit the fixture's counter.
    TickCounter* doomed = new TickCounter();
    BMessage tick(kTick);
    BMessageRunner runner(BMessenger(doomed), &tick, 100);
    doomed->QuitFromOutside();
    // Quitting the target does not touch the schedule. Only the failed post at 100 removes it,
    // after which the queue must be empty.
    ASSERT_TRUE(TimerQueue::Instance().NextDeadline().has_value());
    clock.AdvanceTo(100);
    EXPECT_FALSE(TimerQueue::Instance().NextDeadline().has_value());
}

TEST_F(MessageRunnerTest, EqualDeadlinesPostInTheOrderTheRunnersWereMade) {
    // Written on the looper's thread without a lock, so it may be read only after WaitForIdle.
    std::vector<int32> order;
    class Recorder : public BLooper {
    public:
        explicit Recorder(std::vector<int32>* order) : order_(order) { Run(); }
        void MessageReceived(BMessage* message) override {
            order_->push_back(message->GetInt32("n", -1));
        }

    private:
        std::vector<int32>* order_;
    };
    Recorder* recorder = new Recorder(&order);
    std::vector<std::unique_ptr<BMessageRunner>> runners;
    // The first one made comes due last; the other three come due together.
    for (int32 n : {0, 1, 2, 3}) {
        BMessage tick(kTick);
        tick.AddInt32("n", n);
        runners.push_back(
            std::make_unique<BMessageRunner>(BMessenger(recorder), &tick, n == 0 ? 200 : 100, 1));
    }
    // One leap covers both due times, 100 and 200. Runner 0 was made first but is due at 200, so
    // the order is 1, 2, 3, 0: by deadline first, then by making.
    clock.AdvanceTo(300);
    ASSERT_EQ(BMessenger(recorder).WaitForIdle(kTimeout), B_OK);
    EXPECT_EQ(order, (std::vector<int32>{1, 2, 3, 0}));
    recorder->Lock();
    recorder->Quit();
}

TEST(MessageRunnerRealClock, PostsWithoutAnyoneMovingTheClock) {
    TickCounter* counter = new TickCounter();
    BMessage tick(kTick);
    {
        BMessageRunner runner(BMessenger(counter), &tick, 1000, 3);
        EXPECT_TRUE(counter->WaitForTicks(3));
    }
    // The count of 3 was used up before the runner went, so the number is exact even on the real
    // clock.
    EXPECT_EQ(counter->Ticks(), 3);
    counter->QuitFromOutside();
}

TEST(MessageRunnerRealClock, RunnersMadeAndDeletedOnManyThreadsWhileTheyFire) {
    TickCounter* counter = new TickCounter();
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; t++) {
        threads.emplace_back([&] {
            BMessage tick(kTick);
            for (int i = 0; i < 200; i++) {
                // Intervals run from 50 to 56 microseconds, so deadlines of different threads
                // crowd together while runners come and go.
                BMessageRunner runner(BMessenger(counter), &tick, 50 + i % 7);
                if (runner.InitCheck() != B_OK)
                    failed = true;
                std::this_thread::yield();
            }
        });
    }
    {
        // One that surely fires meanwhile.
        BMessage tick(kTick);
        // The threads' runners live for little more than a yield and may never fire. This one has
        // no count limit, so two ticks are certain to come.
        BMessageRunner steady(BMessenger(counter), &tick, 100);
        // A fatal assertion would return here and destroy threads that are still joinable, which
        // ends the process.
        EXPECT_TRUE(counter->WaitForTicks(2));
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_FALSE(failed);
    // Waiting for idle takes in the ticks posted before the last runner went; the second reading
    // below must then match.
    int32 ticks = counter->Ticks();
    // Every runner is gone, so the count stands still from here on.
    EXPECT_FALSE(TimerQueue::Instance().NextDeadline().has_value());
    EXPECT_EQ(counter->Ticks(), ticks);
    counter->QuitFromOutside();
}
