// Loading in the main window: files decoded on the workers and shown in the references'
// order, however long each decoding takes, with the window answering meanwhile and quitting
// at once when asked; few decodings on their way however many files are named; many files,
// broken ones among them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "DecodePool.h"
#include "GatedTranslator.h"
#include "MenuBar.h"
#include "MenuItem.h"
#include "ViewerFixture.h"

using namespace app_test;

namespace {

constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;
// The pictures of this width wait at the gate.
constexpr int32 kSlowWidth = 41;

class PictavoLoading : public ViewerTest {
protected:
    explicit PictavoLoading(std::chrono::milliseconds longest = std::chrono::seconds(30)) {
        auto translator = std::make_unique<GatedPng>(kSlowWidth, longest);
        gate = translator.get();
        roster.AddTranslator(std::move(translator));
    }

    int32 FrameCount() {
        WindowLock lock(window);
        return client->CountMDIViews();
    }
    // Waits until `count` decodings have started (on a loaded machine that may take
    // seconds), and a while longer for any more; all but the slow one are decoded by then,
    // having no gate to wait at.
    void ExpectStarted(int32 count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (gate->Started() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        harness.WaitIdle(window);
        EXPECT_EQ(gate->Started(), count);
    }

    BTranslatorRoster roster;
    GatedPng* gate;
};

// A slow first picture holds back the frames of the others, not their decoding: the workers
// besides the one that waits decode them meanwhile.
TEST_F(PictavoLoading, ASlowFirstPictureHoldsBackTheFramesOfTheOthersNotTheirDecoding) {
    Start(0, &roster);
    Send({folder.Png("slow.png", Solid(kSlowWidth, 30, kRed)),
          folder.Png("b.png", Solid(40, 30, kGreen)), folder.Png("c.png", Solid(40, 30, kBlue))});
    gate->WaitUntilOneWaits();
    ExpectStarted(CDecodePool::DefaultWorkerCount() > 1 ? 3 : 1);
    EXPECT_EQ(FrameCount(), 0);
    gate->Open();
    WaitUntilSettled(harness, window);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"c.png", "b.png", "slow.png"}));
}

// The slow picture comes second: the three after it are decoded long before it, and wait.
// Meanwhile the window opens its menus; then all come in the order they were named.
TEST_F(PictavoLoading, ASlowDecodingHoldsBackThoseAfterItAndAllComeInTheReferencesOrder) {
    Start(0, &roster);
    Send({folder.Png("a.png", Solid(40, 30, kRed)),
          folder.Png("slow.png", Solid(kSlowWidth, 30, kRed)),
          folder.Png("c.png", Solid(40, 30, kGreen)), folder.Png("d.png", Solid(40, 30, kBlue)),
          folder.Png("e.png", Solid(40, 30, kWhite))});
    gate->WaitUntilOneWaits();
    ExpectStarted(5);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"a.png"}));

    BPoint windowMenu;
    {
        WindowLock lock(window);
        BMenuBar* bar = window->KeyMenuBar();
        windowMenu = bar->ConvertToWindow(bar->ItemAt(1)->Frame().LeftTop() + BPoint(5, 5));
    }
    harness.Click(window, windowMenu);
    {
        WindowLock lock(window);
        EXPECT_NE(window->KeyMenuBar()->SubmenuAt(1)->Window(), nullptr) << "the menu is open";
    }
    harness.KeyDown(window, std::string(1, char(B_ESCAPE)));

    gate->Open();
    WaitUntilSettled(harness, window);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"e.png", "d.png", "c.png", "slow.png", "a.png"}));
    WindowLock lock(window);
    EXPECT_TRUE(Frames().front()->Active());
    EXPECT_STREQ(window->Title(), "MDI Pictavo - e.png");
}

// Ten thousand paths, one in fifty a small picture and the others missing, behind a slow
// picture: the pictures decoded ahead of it, waiting with their pixels, hold no more than
// the budget, 64 KiB here, room for the slow one and 15 small ones, though twenty are among
// the files the loader may start. The first picture shows what the others take, whether its
// decoding ends before the paths reach the window (decoded ahead while the display started)
// or after. The paths cost the loader little; each batch of frames costs the window a pass
// over all of them, so there are two hundred frames rather than a thousand.
class PictavoLoadingBudget : public PictavoLoading, public ::testing::WithParamInterface<bool> {
};

TEST_P(PictavoLoadingBudget, TenThousandPathsAtOnceHoldNoMoreThanTheBudgetWhileTheyWait) {
    constexpr uint64 kBudget = 64 << 10;
    constexpr int32 kSide = 32;
    constexpr int32 kFits = int32(kBudget / (kSide * kSide * 4));
    const std::string small = folder.Png("small.png", Solid(kSide, kSide, kBlue));
    std::vector<std::string> paths;
    paths.push_back(small);
    paths.push_back(folder.Png("slow.png", Solid(kSlowWidth, kSide, kRed)));
    for (int i = 2; i < 10000; i++)
        paths.push_back(i % 50 == 0 ? small : folder / ("missing-" + std::to_string(i)));
    const bool decodedAhead = GetParam();
    Arguments arguments({small});
    if (decodedAhead) {
        startup.emplace(arguments.Count(), arguments.Vector(), roster);
        while (!startup->UnclaimedDone())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Start(kBudget, &roster);
    Send(paths);
    gate->WaitUntilOneWaits();
    ExpectStarted(1 + kFits);
    EXPECT_EQ(FrameCount(), 1);

    gate->Open();
    WaitUntilSettled(harness, window);
    EXPECT_EQ(FrameCount(), 2 + 199);
    EXPECT_EQ(Titles().end()[-2], "slow.png");
}

INSTANTIATE_TEST_SUITE_P(FirstPicture, PictavoLoadingBudget, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& paramInfo) {
                             return paramInfo.param ? "DecodedAhead" : "DecodedByTheWindow";
                         });

// Every tenth file of the folder is broken; the other 900 open in their order.
TEST_F(PictavoLoading, AThousandFilesEveryTenthBrokenOpenInOrder) {
    Start();
    std::vector<std::string> paths;
    const Bytes broken = Truncated(EncodePng(fixtures::Quadrants(16, 16)));
    for (int i = 0; i < 1000; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", i);
        paths.push_back(i % 10 == 9 ? folder.Write(name, broken)
                                    : folder.Png(name, Solid(16, 8 + i % 7, kGreen)));
    }
    Open(paths);
    std::vector<std::string> expected;
    for (int i = 999; i >= 0; i--) {
        if (i % 10 != 9)
            expected.push_back(entry_ref(paths[size_t(i)].c_str()).Name());
    }
    EXPECT_EQ(Titles(), expected);
}

// A decoding that takes its time cannot be stopped, so the quit waits for it: at most a
// third of a second here.
class PictavoQuitWhileLoading : public PictavoLoading {
protected:
    PictavoQuitWhileLoading() : PictavoLoading(std::chrono::milliseconds(300)) {}
};

TEST_F(PictavoQuitWhileLoading, CtrlQEndsTheWindowPromptlyAndLetsGoOfEverything) {
    Start(0, &roster);
    std::vector<std::string> paths;
    for (int i = 0; i < 60; i++) {
        const bool slow = i % 20 == 5;
        paths.push_back(
            folder.Png(std::to_string(i) + ".png", Solid(slow ? kSlowWidth : 40, 30, kRed)));
    }
    Send(paths);
    gate->WaitUntilOneWaits();
    const int32 shownBefore = FrameCount();
    EXPECT_LT(shownBefore, 60);

    BMessenger messenger(window);
    const auto asked = std::chrono::steady_clock::now();
    harness.KeyDown(window, "q", kCtrl);
    ASSERT_EQ(messenger.WaitForIdle(5 * 1000 * 1000), B_OK);
    const auto gone = std::chrono::steady_clock::now();
    EXPECT_FALSE(messenger.IsValid());
    EXPECT_LT(gone - asked, std::chrono::milliseconds(1000));
}

}  // namespace
