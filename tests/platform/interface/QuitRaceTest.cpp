// The application's Run against windows that are still ending when it quits: it returns
// only once every window's thread has finished tearing down, however the window went.
// Each window's views take their time to go and then write to a log that the test frees
// as soon as Run returns: a thread still tearing down by then leaves the count short in
// every build, and writes to freed memory, which AddressSanitizer reports, unordered with
// the free, which ThreadSanitizer reports.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "Application.h"
#include "Backend.h"
#include "Message.h"
#include "View.h"
#include "Window.h"

namespace {

using namespace std::chrono_literals;

// As long as the last of a thousand frames takes to go under the sanitizers, and more.
constexpr auto kTeardown = 150ms;
constexpr uint32 kBusy = 'busy';

// Atomic, not locked: a write after the free is then a plain store the sanitizers see,
// where a lock on freed memory would only hang.
struct TeardownLog {
    std::atomic<int> finished{0};
};

// A view that runs `onDestroy` when its window destroys it, then takes its time.
class SlowView : public BView {
public:
    SlowView(TeardownLog* log, std::function<void()> onDestroy)
        : BView(BRect(0, 0, 9, 9), "slow", B_FOLLOW_NONE, 0),
          log_(log),
          onDestroy_(std::move(onDestroy)) {}
    ~SlowView() override {
        if (onDestroy_)
            onDestroy_();
        std::this_thread::sleep_for(kTeardown);
        log_->finished++;
    }

private:
    TeardownLog* log_;
    std::function<void()> onDestroy_;
};

// A shown window with one slow view; kBusy keeps it handling a message for a while, and
// `busy` is fulfilled when that has begun.
class RaceWindow : public BWindow {
public:
    RaceWindow(TeardownLog* log, uint32 flags = 0, std::function<void()> onDestroy = {})
        : BWindow(BRect(10, 10, 109, 109), "race", B_TITLED_WINDOW, flags) {
        AddChild(new SlowView(log, std::move(onDestroy)));
        Show();
    }
    void MessageReceived(BMessage* message) override {
        if (message->what != kBusy) {
            BWindow::MessageReceived(message);
            return;
        }
        busy.set_value();
        std::this_thread::sleep_for(kTeardown);
    }

    std::promise<void> busy;
};

class RaceApp : public BApplication {
public:
    explicit RaceApp(std::function<void()> ready)
        : BApplication("application/x-vnd.quit-race", 0, nullptr), ready_(std::move(ready)) {}
    void ReadyToRun() override { ready_(); }

private:
    std::function<void()> ready_;
};

void AskTheApplicationToQuit() {
    be_app->PostMessage(B_QUIT_REQUESTED);
}

class QuitRace : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(backend::Select(backend::Kind::Offscreen), B_OK); }
};

TEST_F(QuitRace, RunReturnsOnlyAfterEveryWindowHasFinishedItsTeardown) {
    struct Case {
        const char* name;
        int windows;
        // Runs in ReadyToRun with the log the windows write to.
        std::function<void(TeardownLog*)> start;
    };
    const Case cases[] = {
        {"the last window, closed, asks the application to quit while it tears down", 1,
         [](TeardownLog* log) {
             (new RaceWindow(log, 0, AskTheApplicationToQuit))->PostMessage(B_QUIT_REQUESTED);
         }},
        {"a window that quits the application on close (Ctrl+Q) and others still open", 3,
         [](TeardownLog* log) {
             new RaceWindow(log);
             new RaceWindow(log);
             (new RaceWindow(log, B_QUIT_ON_WINDOW_CLOSE))->PostMessage(B_QUIT_REQUESTED);
         }},
        {"a window closed earlier still tearing down, the other busy in a message", 2,
         [](TeardownLog* log) {
             (new RaceWindow(log))->PostMessage(B_QUIT_REQUESTED);
             auto* busy = new RaceWindow(log);
             std::future<void> started = busy->busy.get_future();
             busy->PostMessage(kBusy);
             started.wait();
             AskTheApplicationToQuit();
         }},
        {"the loop ended by Quit with windows open, which nobody asked", 2,
         [](TeardownLog* log) {
             new RaceWindow(log);
             new RaceWindow(log);
             be_app->Quit();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto log = std::make_unique<TeardownLog>();
        {
            RaceApp app([&] { c.start(log.get()); });
            app.Run();
            EXPECT_EQ(log->finished.load(), c.windows);
            EXPECT_EQ(app.CountWindows(), 0);
            log.reset();
        }
        EXPECT_EQ(be_app, nullptr);
    }
}

TEST_F(QuitRace, DeletingAnApplicationThatNeverRanWaitsForItsWindows) {
    auto log = std::make_unique<TeardownLog>();
    auto* app = new RaceApp([] {});
    (new RaceWindow(log.get()))->PostMessage(B_QUIT_REQUESTED);
    new RaceWindow(log.get());
    delete app;
    EXPECT_EQ(log->finished.load(), 2);
    log.reset();
}

}  // namespace
