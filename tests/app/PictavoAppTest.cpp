// The application object: command-line paths as references, references forwarded to the
// main window, and the whole program run in this process until closing the window ends it.
#include "PictavoApp.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "AppFixtures.h"
#include "DisplaySelection.h"
#include "Harness.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "Message.h"
#include "PathArguments.h"
#include "PictavoWindow.h"
#include "Window.h"

using harness::RefPaths;
using harness::WindowLock;
using namespace app_test;

namespace {

constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;

TEST(RefsFromArguments, KeepsEveryPathThatNamesAValidEntryInOrder) {
    ImageFolder folder;
    const std::string file = folder.MakeFile("file.png");
    const std::string link = folder.MakeLink("link.png", folder / "nowhere");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    Arguments arguments({file, folder / "missing.png", folder / "no-folder/x.png", "", link,
                         "relative.png", "--help"});
    BMessage refs = RefsFromArguments(arguments.Count(), arguments.Vector());
    EXPECT_EQ(refs.what, B_REFS_RECEIVED);
    // A missing file in a folder that exists is still an entry; opening it fails later. A
    // final link is named, not followed.
    EXPECT_EQ(RefPaths(refs),
              (std::vector<std::string>{file, folder / "missing.png", link, folder / "relative.png",
                                        folder / "--help"}));
    std::filesystem::current_path(before);
}

TEST(RefsFromArguments, WithoutPathsTheMessageHoldsNoReference) {
    Arguments arguments({});
    BMessage refs = RefsFromArguments(arguments.Count(), arguments.Vector());
    EXPECT_EQ(refs.what, B_REFS_RECEIVED);
    EXPECT_TRUE(RefPaths(refs).empty());
}

// Opens the application's protected parts to the test.
class TestedApp : public CPictavoApp {
public:
    using CPictavoApp::RefsReceived;
};

BWindow* WaitForWindow() {
    for (int i = 0; i < 2000 && be_app->CountWindows() == 0; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return static_cast<BWindow*>(be_app->WindowLooperAt(0));
}

// Everything from ArgvReceived to the end of Run: the paths given before the loop starts
// open in the window ReadyToRun made, later references follow them, Ctrl+Q ends the loop
// with the Open panel still shown, and a references message that finds no window any more
// is reported.
TEST(PictavoApp, RunsFromTheArgumentsToTheWindowAndEndsWhenTheWindowCloses) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(40, 30, kRed));
    const std::string blue = folder.Png("blue.png", Solid(40, 30, kBlue));
    const std::string green = folder.Png("green.png", Solid(40, 30, kGreen));

    ASSERT_EQ(select_display(display_kind::offscreen), B_OK);
    std::unique_ptr<TestedApp> app(new TestedApp());
    ASSERT_EQ(app->InitCheck(), B_OK);
    harness::Harness harness;
    Arguments arguments({red, folder / "missing.png", blue});
    app->ArgvReceived(arguments.Count(), arguments.Vector());

    std::atomic<bool> ran{false};
    std::vector<std::string> titles;
    std::string windowTitle;
    bool panelShown = false;
    std::thread user([&] {
        BWindow* window = WaitForWindow();
        ASSERT_NE(window, nullptr);
        BMessage later(B_REFS_RECEIVED);
        const entry_ref ref(green.c_str());
        later.AddRef("refs", &ref);
        ASSERT_EQ(be_app->PostMessage(&later), B_OK);
        ASSERT_EQ(BMessenger(be_app).WaitForIdle(20 * 1000 * 1000), B_OK);
        WaitUntilSettled(harness, dynamic_cast<CPictavoWindow*>(window));
        {
            WindowLock lock(window);
            auto* client = dynamic_cast<CMDIClientView*>(window->FindView("ClientView"));
            for (CMDIView* frame = client->GetNextMDIView(nullptr); frame != nullptr;
                 frame = client->GetNextMDIView(frame))
                titles.push_back(frame->Title());
            windowTitle = window->Title();
        }
        // The Open panel is still open when the program ends.
        harness.KeyDown(window, "o", kCtrl);
        panelShown = be_app->CountWindows() == 2;
        harness.KeyDown(window, "q", kCtrl);
        for (int i = 0; i < 2000 && !ran; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!ran) {
            ADD_FAILURE() << "Ctrl+Q did not end the application";
            be_app->PostMessage(B_QUIT_REQUESTED);
        }
    });
    app->Run();
    ran = true;
    user.join();

    EXPECT_EQ(titles, (std::vector<std::string>{"green.png", "blue.png", "red.png"}));
    EXPECT_EQ(windowTitle, "MDI Pictavo - green.png");
    EXPECT_TRUE(panelShown);
    EXPECT_EQ(be_app->CountWindows(), 0);

    BMessage orphan(B_REFS_RECEIVED);
    testing::internal::CaptureStdout();
    app->RefsReceived(&orphan);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("PostMessage failed: ") + strerror(B_BAD_PORT_ID) + "\n");
}

}  // namespace
