/*
 * Checks how a BMessenger binds to a handler and looper, delivers to them, and behaves once the
 * looper is gone. Messages are sent from the test's threads and counted on the looper's thread;
 * WaitForIdle comes between sending and reading the counts. Loopers live on the heap because Quit
 * deletes them, while a messenger may outlive its looper and must then report failure.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Looper.h"
#include "Message.h"
#include "Messenger.h"

namespace {

constexpr bigtime_t kTimeout = 20 * 1000 * 1000;

class Counter : public BHandler {
public:
    void MessageReceived(BMessage*) override { ++received; }
    // Not guarded by a lock: the looper's thread writes it, and the test reads it only after
    // WaitForIdle.
    int32 received = 0;
};

// Counts the messages it handles itself and quits after `quitAfter` of them.
class CountingLooper : public BLooper {
public:
    // With the default of -1 the looper never quits by itself, since the count starts at 1.
    explicit CountingLooper(int32 quitAfter = -1) : quitAfter_(quitAfter) {}
    void MessageReceived(BMessage*) override {
        // Quit runs on the looper's own thread here and ends in its deletion, so no member may be
        // touched after it.
        if (++received == quitAfter_)
            Quit();
    }
    int32 received = 0;

private:
    int32 quitAfter_;
};

void QuitFromOutside(BLooper* looper) {
    // If the lock fails, the assertion leaves this function before Quit is called without it.
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

TEST(Messenger, ConstructionChecksTheTarget) {
    auto* looper = new CountingLooper();
    auto* other = new CountingLooper();
    Counter inLooper;
    Counter inNoLooper;
    looper->AddHandler(&inLooper);

    struct Case {
        const char* label;
        const BHandler* handler;
        const BLooper* looper;
        status_t result;
    };
    const Case cases[] = {
        {"nothing", nullptr, nullptr, B_BAD_VALUE},
        {"handler in no looper", &inNoLooper, nullptr, B_BAD_HANDLER},
        {"handler of another looper", &inLooper, other, B_MISMATCHED_VALUES},
        {"handler in its looper", &inLooper, looper, B_OK},
        {"handler alone", &inLooper, nullptr, B_OK},
        {"preferred handler", nullptr, looper, B_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        status_t result = B_ERROR;
        BMessenger messenger(c.handler, c.looper, &result);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(messenger.IsValid(), c.result == B_OK);
        BLooper* target = nullptr;
        // A refused messenger must yield null for both. The preferred handler also yields a null
        // handler, but with its looper set.
        EXPECT_EQ(messenger.Target(&target), c.result == B_OK ? c.handler : nullptr);
        EXPECT_EQ(target, c.result == B_OK ? looper : nullptr);
    }
    EXPECT_EQ(BMessenger().SendMessage('none'), B_BAD_PORT_ID);
    // No Lock is needed: a looper is locked from construction until Run, and these two never run.
    looper->Quit();
    other->Quit();
}

TEST(Messenger, DeliversCopiesToItsHandler) {
    auto* looper = new CountingLooper();
    Counter handler;
    looper->AddHandler(&handler);
    looper->Run();
    BMessenger toHandler(&handler);
    BMessenger toPreferred(nullptr, looper);
    BMessenger copy = toHandler;
    EXPECT_TRUE(copy == toHandler);
    EXPECT_FALSE(copy == toPreferred);

    BMessage message('send');
    EXPECT_EQ(toHandler.SendMessage(&message), B_OK);
    EXPECT_EQ(copy.SendMessage('send'), B_OK);
    EXPECT_EQ(toPreferred.SendMessage('pref'), B_OK);
    EXPECT_EQ(toHandler.SendMessage(nullptr), B_BAD_VALUE);
    ASSERT_EQ(toHandler.WaitForIdle(kTimeout), B_OK);

    // One message from toHandler and one from its copy; the null send adds nothing. 'pref' names
    // no handler and lands in the looper itself.
    EXPECT_EQ(handler.received, 2);
    EXPECT_EQ(looper->received, 1);
    // A successful LockTarget leaves the looper locked, which is what Quit needs.
    ASSERT_TRUE(toHandler.LockTarget());
    EXPECT_TRUE(looper->IsLocked());
    looper->Quit();
}

TEST(Messenger, FailsCleanlyOnceTheLooperIsDeleted) {
    auto* looper = new CountingLooper();
    looper->Run();
    BMessenger messenger(looper);
    QuitFromOutside(looper);

    EXPECT_FALSE(messenger.IsValid());
    EXPECT_EQ(messenger.SendMessage('late'), B_BAD_PORT_ID);
    EXPECT_FALSE(messenger.LockTarget());
    EXPECT_EQ(messenger.LockTargetWithTimeout(1000), B_BAD_VALUE);
    EXPECT_EQ(messenger.WaitForIdle(kTimeout), B_OK);
    // Starts as the stale address, so the check passes only if Target overwrites it with null.
    BLooper* target = looper;
    messenger.Target(&target);
    EXPECT_EQ(target, nullptr);
}

TEST(Messenger, SendersRacingALooperThatQuitsItselfSeeItStopOnce) {
    constexpr int32 kQuitAfter = 300;
    for (int round = 0; round < 10; ++round) {
        auto* looper = new CountingLooper(kQuitAfter);
        looper->Run();
        BMessenger messenger(looper);
        std::atomic<int32> delivered{0};
        std::vector<std::thread> senders;
        for (int sender = 0; sender < 3; ++sender) {
            senders.emplace_back([&] {
                // Every send succeeds until the looper has quit, and none after.
                while (messenger.SendMessage('race') == B_OK)
                    ++delivered;
                // The first failure must be final, so a second try has to fail as well.
                EXPECT_EQ(messenger.SendMessage('race'), B_BAD_PORT_ID);
                EXPECT_FALSE(messenger.LockTarget());
            });
        }
        for (std::thread& sender : senders)
            sender.join();
        EXPECT_EQ(messenger.WaitForIdle(kTimeout), B_OK);
        // The looper handles exactly 300 messages before it quits, but more may be waiting in its
        // queue by then, so 300 is a lower bound.
        EXPECT_GE(delivered.load(), kQuitAfter);
    }
}

}  // namespace
