/*
 * Exercises the life of a BApplication: the order of its start-up hooks, the arguments it takes,
 * the refusal of a second instance, and the way it asks its windows and quits them. LoggingApp
 * notes its hooks in a log while Run loops on the test's own thread, so the log can be read once
 * Run returns. FakeWindow signals its destruction through a promise; the futures are polled
 * without waiting, so a window must already be gone when the call that quits it returns. SetUp
 * selects the offscreen backend before each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "Application.h"
#include "Backend.h"
#include "Message.h"

namespace {

constexpr bigtime_t kTimeout = 20 * 1000 * 1000;
constexpr const char* kSignature = "application/x-vnd.kit-test";

// Logs its hooks in order; a message 'self' posted from ArgvReceived ends the run.
class LoggingApp : public BApplication {
public:
    using BApplication::BApplication;

    void ArgvReceived(int32 argc, char** argv) override {
        std::string entry = "argv";
        for (int32 index = 0; index < argc; ++index)
            entry += std::string(" ") + argv[index];
        log.push_back(entry);
        EXPECT_EQ(argv[argc], nullptr);
        // Goes behind whatever is already queued, so messages posted before Run are logged ahead
        // of "self".
        PostMessage('self');
    }
    void ReadyToRun() override {
        log.push_back("ready");
        // A run without extra arguments gets no ArgvReceived and so no 'self' to end it; this flag
        // supplies the quit request instead.
        if (quitWhenReady)
            PostMessage(B_QUIT_REQUESTED);
    }
    void RefsReceived(BMessage* message) override {
        entry_ref ref;
        message->FindRef("refs", &ref);
        log.push_back("refs " + ref.path);
    }
    void MessageReceived(BMessage* message) override {
        if (message->what == 'self' || message->what == 'erly')
            log.push_back(message->what == 'self' ? "self" : "early");
        if (message->what == 'self')
            PostMessage(B_QUIT_REQUESTED);
    }

    std::vector<std::string> log;
    bool quitWhenReady = false;
};

// Stands in for a window: a looper of its own that registers with the application.
class FakeWindow : public BLooper {
public:
    // The application must exist first, as be_app is used at once. Run comes last because from
    // then on the looper's own thread may call the hooks.
    FakeWindow(bool agrees, std::promise<void>* deleted) : agrees_(agrees), deleted_(deleted) {
        be_app->RegisterWindow(this);
        Run();
    }
    ~FakeWindow() override {
        // Unregistering comes before the promise is set, so whoever sees the future ready also
        // finds the window missing from CountWindows.
        be_app->UnregisterWindow(this);
        deleted_->set_value();
    }
    bool QuitRequested() override {
        ++asked;
        return agrees_;
    }
    int32 asked = 0;

private:
    bool agrees_;
    std::promise<void>* deleted_;
};

// A zero timeout only polls: a window still on its way out counts as not ready.
bool IsReady(std::future<void>& future) {
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

class Application : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(backend::Select(backend::Kind::Offscreen), B_OK); }
};

TEST_F(Application, ArgumentsComeBeforeReadyToRunAndTheirMessagesAfter) {
    char program[] = "pictavo";
    char first[] = "a.png";
    char second[] = "dir/b c.png";
    char* argv[] = {program, first, second, nullptr};
    LoggingApp app(kSignature, 3, argv);
    EXPECT_EQ(be_app, &app);
    EXPECT_STREQ(app.Signature(), kSignature);
    // Posted before Run: handled after the start-up hooks.
    app.PostMessage('erly');

    EXPECT_EQ(app.Run(), current_thread_id());
    // 'erly' was queued first but waits for both hooks; ArgvReceived queues 'self' behind it, and
    // handling 'self' posts the quit request.
    EXPECT_EQ(app.log, (std::vector<std::string>{"argv pictavo a.png dir/b c.png", "ready", "early",
                                                 "self"}));
    EXPECT_EQ(app.PostMessage('late'), B_BAD_PORT_ID);
}

TEST_F(Application, ASingleArgumentSendsNoArgv) {
    char program[] = "pictavo";
    char* argv[] = {program, nullptr};
    LoggingApp app(kSignature, 1, argv);
    app.quitWhenReady = true;
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::string>{"ready"}));
}

// The display belongs to the main thread: a thread posting to the application before Run
// has nothing to wake, as Run handles the message when it starts, and makes no backend.
TEST_F(Application, AMessageFromAnotherThreadBeforeRunLeavesTheBackendToRun) {
    // SetUp has selected a backend, so it is dropped here to let the check after the post show
    // whether posting made one.
    backend::Shutdown();
    char program[] = "pictavo";
    char* argv[] = {program, nullptr};
    LoggingApp app(kSignature, 1, argv);
    app.quitWhenReady = true;
    std::thread([&app] { app.PostMessage('erly'); }).join();
    EXPECT_FALSE(backend::IsSelected());
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::string>{"ready", "early"}));
}

TEST_F(Application, TheProcessArgumentsAreReadWhenNotGiven) {
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string expected = "argv";
    int32 count = 0;
    // Each argument ends in a zero byte, so "a\0b\0" gives starts 0 and 2, then 4, which is the
    // size and ends the loop.
    for (size_t start = 0; start < contents.size(); start = contents.find('\0', start) + 1) {
        expected += " " + std::string(contents.c_str() + start);
        ++count;
    }

    LoggingApp app(kSignature);
    app.quitWhenReady = true;
    app.Run();
    ASSERT_FALSE(app.log.empty());
    // The test program may itself be started with or without arguments. Only the first entry is
    // compared, since ArgvReceived also leads to a later "self".
    if (count > 1)
        EXPECT_EQ(app.log.front(), expected);
    else
        EXPECT_EQ(app.log.front(), "ready");
}

TEST_F(Application, RefsReceivedGetsReferences) {
    char program[] = "pictavo";
    char* argv[] = {program, nullptr};
    LoggingApp app(kSignature, 1, argv);
    BMessage refs(B_REFS_RECEIVED);
    entry_ref ref("/tmp/picture.png");
    refs.AddRef("refs", &ref);
    app.PostMessage(&refs);
    app.PostMessage(B_QUIT_REQUESTED);
    app.Run();
    EXPECT_EQ(app.log, (std::vector<std::string>{"ready", "refs /tmp/picture.png"}));
}

TEST_F(Application, OnlyOneApplicationAtATime) {
    {
        BApplication first(kSignature, 0, nullptr);
        BApplication second("application/x-vnd.second", 0, nullptr);
        EXPECT_EQ(first.InitCheck(), B_OK);
        EXPECT_EQ(second.InitCheck(), B_NOT_ALLOWED);
        EXPECT_EQ(be_app, &first);
        // The refused application does not loop; its error comes back in place of a thread id.
        EXPECT_EQ(second.Run(), thread_id(B_NOT_ALLOWED));
    }
    EXPECT_EQ(be_app, nullptr);
}

TEST_F(Application, QuitRequestedAsksEveryWindowAndQuitsThemOnlyIfAllAgree) {
    BApplication app(kSignature, 0, nullptr);
    std::promise<void> agreeingDeleted, refusingDeleted;
    std::future<void> agreeingGone = agreeingDeleted.get_future();
    std::future<void> refusingGone = refusingDeleted.get_future();
    auto* agreeing = new FakeWindow(true, &agreeingDeleted);
    auto* refusing = new FakeWindow(false, &refusingDeleted);
    ASSERT_EQ(app.CountWindows(), 2);
    EXPECT_EQ(app.WindowLooperAt(0), agreeing);
    EXPECT_EQ(app.WindowLooperAt(2), nullptr);

    ASSERT_TRUE(app.Lock());
    EXPECT_FALSE(app.QuitRequested());
    EXPECT_FALSE(IsReady(agreeingGone));
    EXPECT_FALSE(IsReady(refusingGone));
    // The lock is needed both to read the counter that the window's thread may write and to call
    // Quit. The pointer is dead afterwards.
    ASSERT_TRUE(refusing->Lock());
    EXPECT_EQ(refusing->asked, 1);
    refusing->Quit();
    EXPECT_EQ(app.CountWindows(), 1);

    EXPECT_TRUE(app.QuitRequested());
    EXPECT_TRUE(IsReady(agreeingGone));
    EXPECT_EQ(app.CountWindows(), 0);
    app.Unlock();
}

TEST_F(Application, DeletingTheApplicationQuitsTheWindowsLeft) {
    std::promise<void> deleted;
    std::future<void> gone = deleted.get_future();
    auto* app = new BApplication(kSignature, 0, nullptr);
    new FakeWindow(false, &deleted);  // refusing does not keep it alive
    delete app;
    EXPECT_TRUE(IsReady(gone));
}

}  // namespace
