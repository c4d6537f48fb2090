/*
 * Runs loopers, most of them on their own threads, through queueing, locking, filtering, handler
 * membership, idle waits and quitting. Handlers record what they see in plain captured variables,
 * and a test reads these only once the looper is idle, locked by the test or deleted, which keeps
 * the two threads apart. A looper is made with new and deletes itself when it quits, so its
 * pointer is dead after that. Later questions go to a BMessenger made beforehand, or to the
 * promise that the looper's destructor fulfils. A looper that never runs has no thread of its own,
 * and the tests use and quit it without taking its lock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "Looper.h"
#include "Message.h"
#include "MessageFilter.h"
#include "Messenger.h"

namespace {

// A hang fails the test instead of stalling the run.
constexpr bigtime_t kTimeout = 20 * 1000 * 1000;
// The same 20 seconds for waits on a std::future; kTimeout counts them in microseconds.
constexpr auto kWait = std::chrono::seconds(20);

// Keeps a copy of every message it receives; read it only while the looper is idle.
class Recorder : public BHandler {
public:
    // Copies, because the message is only lent for the length of the call.
    void MessageReceived(BMessage* message) override { received.push_back(*message); }
    std::vector<BMessage> received;
};

// A looper whose message handling each test supplies, and which reports its deletion with
// the thread it happened on.
class TestLooper : public BLooper {
public:
    // The promise is borrowed and must outlive the looper. With null the deletion goes unreported.
    explicit TestLooper(std::promise<thread_id>* deleted = nullptr) : deleted_(deleted) {}
    // Runs on whichever thread deletes the looper, and that thread's id is the value delivered. A
    // promise takes one value only, so each looper needs its own.
    ~TestLooper() override {
        if (deleted_ != nullptr)
            deleted_->set_value(current_thread_id());
    }

    // The base class is not called, so a message is swallowed when no onMessage is set. Tests
    // assign onMessage before Run or before posting, so no handler runs while it changes.
    void MessageReceived(BMessage* message) override {
        if (onMessage)
            onMessage(message);
    }
    bool QuitRequested() override { return agreesToQuit; }

    using BLooper::DispatchPendingMessages;
    using BLooper::HasQueuedMessage;

    std::function<void(BMessage*)> onMessage;
    // The looper's answer to B_QUIT_REQUESTED. A direct call of Quit goes ahead without it in
    // these tests.
    bool agreesToQuit = true;

private:
    std::promise<thread_id>* deleted_;
};

// Observes a looper's deletion.
struct Deletion {
    std::promise<thread_id> promise;
    // Must stay below the promise: members are initialised in declaration order, and this one is
    // taken from it. Read it with get() once and last, since get() leaves the future without a
    // state to wait on.
    std::future<thread_id> future = promise.get_future();

    // Polls without waiting, for tests that claim the deletion is complete by this point.
    // Happens() would hide a deletion that came late.
    bool HappenedAlready() {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    bool Happens() { return future.wait_for(kWait) == std::future_status::ready; }
};

// For a looper that is running: the lock comes first, and no Unlock follows because Quit deletes
// the object. A failed ASSERT leaves only this function, so the calling test goes on.
void QuitFromOutside(BLooper* looper) {
    ASSERT_TRUE(looper->Lock());
    looper->Quit();
}

// Tries to take the lock from a thread of its own.
status_t LockFromAnotherThread(BLooper* looper, bigtime_t timeout) {
    status_t status = B_ERROR;
    // A separate thread is essential: the lock is recursive, so a caller that already holds it
    // would get it again at once. The join makes the status readable here.
    std::thread([&] {
        status = looper->LockWithTimeout(timeout);
        if (status == B_OK)
            looper->Unlock();
    }).join();
    return status;
}

TEST(Looper, PostsFromSeveralThreadsArriveOnceEachInPerThreadOrder) {
    constexpr int32 kThreads = 4;
    constexpr int32 kPerThread = 500;
    auto* looper = new TestLooper();
    std::vector<std::vector<int32>> seen(kThreads);
    looper->onMessage = [&](BMessage* message) {
        // A missing field reads as -1, which at() turns into an exception instead of a write
        // outside the vector. Only the looper thread appends, so the vectors need no lock.
        seen.at(message->GetInt32("thread", -1)).push_back(message->GetInt32("sequence", -1));
    };
    looper->Run();

    std::vector<std::thread> posters;
    for (int32 thread = 0; thread < kThreads; ++thread) {
        // The thread number is captured by value, because the loop goes on changing its variable
        // while the posters run.
        posters.emplace_back([looper, thread] {
            // One message, changed after every post: the looper must have queued a copy.
            BMessage message('post');
            message.AddInt32("thread", thread);
            message.AddInt32("sequence", 0);
            for (int32 sequence = 0; sequence < kPerThread; ++sequence) {
                message.ReplaceInt32("sequence", sequence);
                EXPECT_EQ(looper->PostMessage(&message), B_OK);
            }
        });
    }
    // All posters must finish first; otherwise the looper could be idle for a moment between two
    // posts and the wait would end too early.
    for (std::thread& poster : posters)
        poster.join();
    ASSERT_EQ(looper->WaitForIdle(kTimeout), B_OK);

    std::vector<int32> inOrder(kPerThread);
    for (int32 sequence = 0; sequence < kPerThread; ++sequence)
        inOrder[sequence] = sequence;
    // Comparing with 0 to 499 catches a lost, a repeated and a reordered message at once. How the
    // four threads interleave is left open.
    for (int32 thread = 0; thread < kThreads; ++thread)
        EXPECT_EQ(seen[thread], inOrder) << "thread " << thread;
    QuitFromOutside(looper);
}

TEST(Looper, LockIsRecursiveAndKeepsTheLooperThreadOut) {
    auto* looper = new TestLooper();
    bool testHoldsLock = false;  // plain on purpose: ThreadSanitizer reports unexcluded access
    // Starts as true, so the test also fails if the handler never runs.
    bool handlerSawTestHolding = true;
    thread_id handlerLocker = -1;
    looper->onMessage = [&](BMessage*) {
        handlerSawTestHolding = testHoldsLock;
        handlerLocker = looper->LockingThread();
    };
    looper->Run();

    ASSERT_TRUE(looper->Lock());
    ASSERT_TRUE(looper->Lock());
    testHoldsLock = true;
    EXPECT_TRUE(looper->IsLocked());
    EXPECT_EQ(looper->LockingThread(), current_thread_id());
    // Queued while the test holds the lock twice, so it cannot be handled before the second
    // Unlock.
    ASSERT_EQ(looper->PostMessage('lock'), B_OK);
    EXPECT_EQ(LockFromAnotherThread(looper, 20 * 1000), B_TIMED_OUT);

    looper->Unlock();
    EXPECT_TRUE(looper->IsLocked());
    // One Unlock of two leaves the lock held, so another thread still times out after 20 ms.
    EXPECT_EQ(LockFromAnotherThread(looper, 20 * 1000), B_TIMED_OUT);

    // Cleared before the last Unlock, since the handler may run the moment the lock is free and
    // would otherwise read true.
    testHoldsLock = false;
    looper->Unlock();
    EXPECT_FALSE(looper->IsLocked());
    ASSERT_EQ(looper->WaitForIdle(kTimeout), B_OK);
    EXPECT_FALSE(handlerSawTestHolding);
    EXPECT_EQ(handlerLocker, looper->Thread());
    EXPECT_EQ(LockFromAnotherThread(looper, kTimeout), B_OK);
    QuitFromOutside(looper);
}

TEST(Looper, CurrentMessageIsTheOneBeingDispatched) {
    auto* looper = new TestLooper();
    bool sameMessage = false;
    int32 value = 0;
    looper->onMessage = [&](BMessage* message) {
        sameMessage = looper->CurrentMessage() == message;
        value = looper->CurrentMessage()->GetInt32("value", -1);
    };
    looper->Run();
    BMessage message('curr');
    message.AddInt32("value", 5);
    looper->PostMessage(&message);
    ASSERT_EQ(looper->WaitForIdle(kTimeout), B_OK);

    EXPECT_TRUE(sameMessage);
    EXPECT_EQ(value, 5);
    ASSERT_TRUE(looper->Lock());
    // Between messages there is no current one. The lock is taken for this look and for the Quit
    // below.
    EXPECT_EQ(looper->CurrentMessage(), nullptr);
    looper->Quit();
}

TEST(Looper, RunTwiceIsRefused) {
    auto* looper = new TestLooper();
    thread_id thread = looper->Run();
    EXPECT_GE(thread, 0);
    EXPECT_NE(thread, current_thread_id());
    EXPECT_EQ(looper->Thread(), thread);
    // Run reports failure through its thread id, so the error code is compared as one. The first
    // thread keeps running and still has to be quit.
    EXPECT_EQ(looper->Run(), thread_id(B_NOT_ALLOWED));
    QuitFromOutside(looper);
}

TEST(Looper, PostingChecksItsArguments) {
    auto* looper = new TestLooper();
    auto* other = new TestLooper();
    Recorder stranger;
    EXPECT_EQ(looper->PostMessage(nullptr), B_BAD_VALUE);
    // Both targets are refused for not belonging to this looper: one is a different looper, the
    // other a handler that has joined none.
    EXPECT_EQ(looper->PostMessage('frgn', other), B_MISMATCHED_VALUES);
    EXPECT_EQ(looper->PostMessage('lone', &stranger), B_MISMATCHED_VALUES);
    looper->Quit();
    other->Quit();
}

// Gives each test a running looper with two recording handlers. TearDown quits the looper before
// the fixture's members are destroyed, so the handlers outlive it.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        looper->Run();
        Locked([&] {
            looper->AddHandler(&first);
            looper->AddHandler(&second);
        });
    }
    void TearDown() override { QuitFromOutside(looper); }

    // The looper is running, so changes to its handlers and filters are made under its lock. If
    // locking fails, the action is skipped.
    void Locked(const std::function<void()>& action) {
        ASSERT_TRUE(looper->Lock());
        action();
        looper->Unlock();
    }
    // Returns once the message and whatever it caused have been handled, so the recorders and
    // filter counts can be read without the lock. Do not call it with the lock held: WaitForIdle
    // refuses the lock's holder.
    void PostAndWait(uint32 what, BHandler* handler, int32 value = 1, bool dropped = false) {
        BMessage message(what);
        message.AddInt32("value", value);
        message.SetWasDropped(dropped);
        ASSERT_EQ(looper->PostMessage(&message, handler), B_OK);
        ASSERT_EQ(looper->WaitForIdle(kTimeout), B_OK);
    }

    TestLooper* looper = new TestLooper();
    Recorder first;
    Recorder second;
};

// Counts the messages it sees and does what it is told with them.
class ScriptedFilter : public BMessageFilter {
public:
    using BMessageFilter::BMessageFilter;

    // Null and 0 mean "leave as it is", so this filter cannot write a 0. It counts only messages
    // that match the criteria it was constructed with, as the looper does not offer it the others.
    filter_result Filter(BMessage* message, BHandler** target) override {
        ++seen;
        if (newTarget != nullptr)
            *target = newTarget;
        if (newValue != 0)
            message->ReplaceInt32("value", newValue);
        return result;
    }

    int32 seen = 0;
    BHandler* newTarget = nullptr;
    int32 newValue = 0;
    filter_result result = B_DISPATCH_MESSAGE;
};

TEST_F(FilterTest, AFilterRetargetsAndRewritesTheMessagesOfItsCommand) {
    auto* filter = new ScriptedFilter('test');
    filter->newTarget = &second;
    filter->newValue = 2;
    // The looper owns the filter from here on, so the test does not delete it.
    Locked([&] { looper->AddCommonFilter(filter); });
    EXPECT_EQ(filter->Looper(), looper);

    PostAndWait('test', &first);
    PostAndWait('othr', &first);

    ASSERT_EQ(first.received.size(), 1u);
    EXPECT_EQ(first.received[0].what, uint32('othr'));
    EXPECT_EQ(first.received[0].GetInt32("value", 0), 1);
    ASSERT_EQ(second.received.size(), 1u);
    EXPECT_EQ(second.received[0].what, uint32('test'));
    EXPECT_EQ(second.received[0].GetInt32("value", 0), 2);
    EXPECT_EQ(filter->seen, 1);
}

TEST_F(FilterTest, FiltersRunInOrderAndASkipStopsEverything) {
    auto* before = new ScriptedFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    // Turns the posted 1 into 7, the only value the next filter skips. Were the two run in the
    // other order, the skipper would see 1 and the message would reach its handler.
    before->newValue = 7;
    // A plain filter: its default Filter answers with the hook.
    auto* skipper = new BMessageFilter(
        B_ANY_DELIVERY, B_ANY_SOURCE, [](BMessage* message, BHandler**, BMessageFilter*) {
            return message->GetInt32("value", 0) == 7 ? B_SKIP_MESSAGE : B_DISPATCH_MESSAGE;
        });
    auto* after = new ScriptedFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    Locked([&] {
        looper->AddCommonFilter(before);
        looper->AddCommonFilter(skipper);
        looper->AddCommonFilter(after);
    });
    EXPECT_EQ(looper->CountCommonFilters(), 3);
    EXPECT_EQ(looper->CommonFilterAt(1), skipper);

    PostAndWait('skip', &first);

    EXPECT_TRUE(first.received.empty());
    EXPECT_EQ(before->seen, 1);
    EXPECT_EQ(after->seen, 0);
}

TEST_F(FilterTest, AMessageHandedToAHandlerOfNoLooperIsDropped) {
    Recorder stranger;
    auto* filter = new ScriptedFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    filter->newTarget = &stranger;
    Locked([&] { looper->AddCommonFilter(filter); });

    PostAndWait('lost', &first);

    // The filter did see the message, so it was lost at delivery; it does not fall back to its
    // first target.
    EXPECT_EQ(filter->seen, 1);
    EXPECT_TRUE(first.received.empty());
    EXPECT_TRUE(stranger.received.empty());
}

TEST_F(FilterTest, DeliveryFiltersTellDroppedFromProgrammedMessages) {
    auto* dropped = new ScriptedFilter(B_DROPPED_DELIVERY, B_ANY_SOURCE);
    auto* programmed = new ScriptedFilter(B_PROGRAMMED_DELIVERY, B_ANY_SOURCE);
    auto* remote = new ScriptedFilter(B_ANY_DELIVERY, B_REMOTE_SOURCE);
    Locked([&] {
        looper->AddCommonFilter(dropped);
        looper->AddCommonFilter(programmed);
        looper->AddCommonFilter(remote);
    });

    PostAndWait('drop', &first, 1, true);
    PostAndWait('prog', &first, 1, false);
    PostAndWait('prog', &first, 1, false);

    EXPECT_EQ(dropped->seen, 1);
    EXPECT_EQ(programmed->seen, 2);
    // Messages posted within the program do not count as remote.
    EXPECT_EQ(remote->seen, 0);
    EXPECT_EQ(first.received.size(), 3u);
}

TEST_F(FilterTest, RemovingAFilterHandsItBack) {
    auto* filter = new ScriptedFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    auto* installedElsewhere = new ScriptedFilter(B_ANY_DELIVERY, B_ANY_SOURCE);
    auto* other = new TestLooper();
    other->AddCommonFilter(installedElsewhere);
    Locked([&] {
        looper->AddCommonFilter(filter);
        looper->AddCommonFilter(installedElsewhere);  // ignored: it belongs to the other
        EXPECT_EQ(looper->CountCommonFilters(), 1);
        EXPECT_TRUE(looper->RemoveCommonFilter(filter));
        // The second removal finds nothing, since the filter is no longer installed.
        EXPECT_FALSE(looper->RemoveCommonFilter(filter));
    });
    EXPECT_EQ(filter->Looper(), nullptr);
    EXPECT_EQ(installedElsewhere->Looper(), other);

    PostAndWait('free', &first);
    EXPECT_EQ(filter->seen, 0);
    // Removal gave ownership back to the test.
    delete filter;
    // A filter deleted while installed leaves its looper.
    delete installedElsewhere;
    EXPECT_EQ(other->CountCommonFilters(), 0);
    other->Quit();
}

TEST(Looper, QuitFromAHandlerFinishesTheMessageThenDeletesOnTheLooperThread) {
    Deletion deletion;
    auto* looper = new TestLooper(&deletion.promise);
    status_t postAfterQuit = B_OK;
    bool lockAfterQuit = false;
    int32 handledAfterQuit = 0;
    looper->onMessage = [&](BMessage* message) {
        if (message->what != 'quit') {
            ++handledAfterQuit;
            return;
        }
        // Called from a handler, Quit returns and the looper lives until the handler is done, so
        // the calls below still have an object to work on. Posting already fails, while locking
        // still succeeds.
        looper->Quit();
        postAfterQuit = looper->PostMessage('late');
        lockAfterQuit = looper->Lock();  // the handler's thread holds it already
        looper->Unlock();
    };
    thread_id thread = looper->Run();
    BMessenger messenger(looper);
    // Locked, so that the two later messages are queued before the quit is handled.
    ASSERT_TRUE(looper->Lock());
    looper->PostMessage('quit');
    looper->PostMessage('more');
    looper->PostMessage('more');
    looper->Unlock();

    // Keeping the promise also orders the handler's writes before the reads below.
    ASSERT_TRUE(deletion.Happens());
    EXPECT_EQ(deletion.future.get(), thread);
    // Asked through the messenger because the looper is gone; a deleted looper counts as idle.
    EXPECT_EQ(messenger.WaitForIdle(kTimeout), B_OK);
    EXPECT_EQ(postAfterQuit, B_BAD_PORT_ID);
    EXPECT_STREQ(strerror(postAfterQuit), "Bad port ID");
    EXPECT_TRUE(lockAfterQuit);
    // The two messages queued behind the quit were discarded, not handled.
    EXPECT_EQ(handledAfterQuit, 0);
}

TEST(Looper, QuitFromOutsideReturnsOnceTheLooperThreadHasDeletedIt) {
    Deletion deletion;
    auto* looper = new TestLooper(&deletion.promise);
    int32 handled = 0;
    looper->onMessage = [&](BMessage*) { ++handled; };
    thread_id thread = looper->Run();
    ASSERT_TRUE(looper->Lock());
    // Posted under the lock, so the looper thread cannot handle any before Quit discards them.
    for (int i = 0; i < 3; ++i)
        looper->PostMessage('left');
    looper->Quit();

    ASSERT_TRUE(deletion.HappenedAlready());
    EXPECT_EQ(deletion.future.get(), thread);
    EXPECT_EQ(handled, 0);
}

TEST(Looper, QuitDeletesALooperThatNeverRanAtOnce) {
    Deletion deletion;
    auto* looper = new TestLooper(&deletion.promise);
    looper->PostMessage('left');
    looper->Quit();
    ASSERT_TRUE(deletion.HappenedAlready());
    // With no looper thread, the caller of Quit does the deleting.
    EXPECT_EQ(deletion.future.get(), current_thread_id());
}

TEST(Looper, QuitRequestedDecidesWhetherTheLooperQuits) {
    for (bool agrees : {false, true}) {
        SCOPED_TRACE(agrees ? "agrees" : "refuses");
        Deletion deletion;
        auto* looper = new TestLooper(&deletion.promise);
        looper->agreesToQuit = agrees;
        looper->Run();
        BMessenger messenger(looper);
        ASSERT_EQ(looper->PostMessage(B_QUIT_REQUESTED), B_OK);
        // An agreeing looper may already be deleted here, so the wait cannot go through its
        // pointer.
        ASSERT_EQ(messenger.WaitForIdle(kTimeout), B_OK);

        EXPECT_EQ(deletion.HappenedAlready(), agrees);
        EXPECT_EQ(messenger.IsValid(), !agrees);
        if (!agrees)
            QuitFromOutside(looper);
    }
}

TEST(Looper, WaitForIdleWaitsForChainsOfSelfPostedMessages) {
    constexpr int32 kChain = 100;
    auto* looper = new TestLooper();
    int32 handled = 0;
    looper->onMessage = [&](BMessage* message) {
        // Each round is one post from the test and 99 from the handler, which stops when the
        // running total reaches a multiple of 100: 100, then 200, up to 2000. An idle wait that
        // ended between a message and its successor would leave the total short.
        if (++handled % kChain != 0)
            looper->PostMessage(message);
    };
    looper->Run();
    for (int32 round = 1; round <= 20; ++round) {
        ASSERT_EQ(looper->PostMessage('link'), B_OK);
        ASSERT_EQ(looper->WaitForIdle(kTimeout), B_OK);
        ASSERT_EQ(handled, round * kChain);
    }
    QuitFromOutside(looper);
}

TEST(Looper, WaitForIdleTimesOutWhileAMessageIsHandledAndRefusesTheLockHolder) {
    auto* looper = new TestLooper();
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    looper->onMessage = [&](BMessage*) { gate.wait(); };
    looper->Run();
    looper->PostMessage('slow');

    // The handler is blocked on the gate, so the 10 ms must run out.
    EXPECT_EQ(looper->WaitForIdle(10 * 1000), B_TIMED_OUT);
    release.set_value();
    EXPECT_EQ(looper->WaitForIdle(kTimeout), B_OK);

    ASSERT_TRUE(looper->Lock());
    // The looper needs the lock to handle messages, so its holder could wait for itself; the call
    // is refused even though the queue is empty.
    EXPECT_EQ(looper->WaitForIdle(kTimeout), B_WOULD_BLOCK);
    looper->Quit();
}

TEST(Looper, HandlersJoinAndLeave) {
    auto* looper = new TestLooper();
    auto* other = new TestLooper();
    looper->Run();
    auto* removed = new Recorder;
    auto* deleted = new Recorder;
    Recorder preferred;
    ASSERT_TRUE(looper->Lock());
    // A looper is its own first handler, and it cannot be removed.
    EXPECT_EQ(looper->CountHandlers(), 1);
    EXPECT_EQ(looper->HandlerAt(0), looper);
    looper->AddHandler(removed);
    looper->AddHandler(deleted);
    looper->AddHandler(&preferred);
    other->AddHandler(&preferred);  // ignored: it has a looper
    EXPECT_EQ(looper->CountHandlers(), 4);
    EXPECT_EQ(removed->Looper(), looper);
    EXPECT_EQ(preferred.Looper(), looper);
    EXPECT_EQ(looper->PreferredHandler(), looper);

    // Queued for handlers that leave before the message is handled.
    looper->PostMessage('gone', removed);
    looper->PostMessage('gone', deleted);
    EXPECT_TRUE(looper->RemoveHandler(removed));
    EXPECT_FALSE(looper->RemoveHandler(removed));
    EXPECT_FALSE(looper->RemoveHandler(looper));
    EXPECT_EQ(removed->Looper(), nullptr);
    delete deleted;  // takes itself out
    // The looper itself and the preferred handler remain.
    EXPECT_EQ(looper->CountHandlers(), 2);

    looper->SetPreferredHandler(&preferred);
    // Posted without a handler, so it goes to the preferred one.
    looper->PostMessage('pref');
    looper->Unlock();
    ASSERT_EQ(looper->WaitForIdle(kTimeout), B_OK);

    EXPECT_TRUE(removed->received.empty());
    // Exactly one: the messages for the departed handlers were dropped, not passed on to the
    // preferred handler.
    ASSERT_EQ(preferred.received.size(), 1u);
    EXPECT_EQ(preferred.received[0].what, uint32('pref'));
    delete removed;
    QuitFromOutside(looper);
    // Deleting the looper detaches its handlers but does not delete them; this one lives on the
    // test's stack.
    EXPECT_EQ(preferred.Looper(), nullptr);
    other->Quit();
}

// The looper never runs, so its messages are handled on the test's thread, inside the call, and no
// waiting is needed.
TEST(Looper, DispatchPendingMessagesHandlesWhatWasQueuedAtTheCall) {
    Deletion deletion;
    auto* looper = new TestLooper(&deletion.promise);
    std::vector<uint32> handled;
    looper->onMessage = [&](BMessage* message) {
        handled.push_back(message->what);
        if (message->what == 'frst')
            looper->PostMessage('late');
    };
    looper->PostMessage('frst');
    looper->PostMessage('scnd');
    EXPECT_TRUE(looper->HasQueuedMessage('scnd'));
    EXPECT_FALSE(looper->HasQueuedMessage('late'));

    EXPECT_TRUE(looper->DispatchPendingMessages());
    // The message posted while the first was handled waits for the next call, so a handler that
    // keeps posting cannot hold this one forever.
    EXPECT_EQ(handled, (std::vector<uint32>{'frst', 'scnd'}));
    EXPECT_TRUE(looper->HasQueuedMessage('late'));
    EXPECT_FALSE(looper->HasQueuedMessage('scnd'));
    EXPECT_TRUE(looper->DispatchPendingMessages());
    EXPECT_EQ(handled.size(), 3u);

    looper->PostMessage(B_QUIT_REQUESTED);
    looper->PostMessage('left');
    // False means the looper has quit and deleted itself, so its pointer must not be used again.
    EXPECT_FALSE(looper->DispatchPendingMessages());
    ASSERT_TRUE(deletion.HappenedAlready());
    EXPECT_EQ(deletion.future.get(), current_thread_id());
    // Still three: the quit request does not reach onMessage, and the message behind it was
    // discarded.
    EXPECT_EQ(handled.size(), 3u);
}

}  // namespace
