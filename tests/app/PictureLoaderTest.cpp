// The loader on its own, on a window's thread, with the test's clock standing still unless the
// test moves it: what it hands over, in which order, and how many pictures at a time.
#include "PictureLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DecodePool.h"
#include "GatedTranslator.h"
#include "ViewerFixture.h"

using namespace app_test;

namespace {

// The pictures of this width wait at the gate.
constexpr int32 kSlowWidth = 41;
// Longer than any rest the loader takes after handing over a few small pictures.
constexpr bigtime_t kPastTheRest = 1000 * 1000;

class PictureLoaderTest : public ::testing::Test {
protected:
    PictureLoaderTest() {
        auto translator = std::make_unique<GatedPng>(kSlowWidth);
        gate = translator.get();
        roster.AddTranslator(std::move(translator));
    }

    void SetUp() override {
        window = new BWindow(BRect(50, 50, 249, 249), "loader", B_TITLED_WINDOW, 0,
                             B_CURRENT_WORKSPACE);
        harness.Show(window);
    }

    void MakeLoader(int32 workers = CDecodePool::DefaultWorkerCount()) {
        cache = std::make_shared<CPictureCache>(uint64(64) << 20,
                                                std::make_shared<CDecodePool>(workers), roster);
        loader = std::make_unique<CPictureLoader>(
            cache, nullptr, [this](std::vector<std::unique_ptr<CPicture>>&& pictures) {
                batches.emplace_back();
                for (std::unique_ptr<CPicture>& picture : pictures) {
                    batches.back().push_back(picture->Ref().Name());
                    received.push_back(std::move(picture));
                }
            });
        WindowLock lock(window);
        window->AddHandler(loader.get());
    }

    // The loader and the pictures go on the window's thread, before the window.
    void TearDown() override {
        if (loader != nullptr) {
            WindowLock lock(window);
            window->RemoveHandler(loader.get());
            loader.reset();
            received.clear();
        }
        harness.CloseAll();
    }

    void Load(const std::vector<std::string>& paths) {
        WindowLock lock(window);
        loader->Load(RefsTo(paths));
    }

    std::vector<std::vector<std::string>> Batches() {
        harness.WaitIdle(window);
        WindowLock lock(window);
        return batches;
    }

    // Waits until `count` files are ready to be handed over: their decodings have ended,
    // which the loader sees whether or not their notices have reached it.
    void WaitUntilReady(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            {
                WindowLock lock(window);
                if (loader->ReadyToHandOver() >= count)
                    break;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "fewer than " << count << " files got ready";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        harness.WaitIdle(window);
    }

    // Waits until the loader has handed over everything.
    void WaitUntilDone() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            harness.WaitIdle(window);
            {
                WindowLock lock(window);
                if (!loader->Busy())
                    return;
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the loader did not hand everything over";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static std::vector<std::string> Names(const std::vector<std::vector<std::string>>& batches) {
        std::vector<std::string> names;
        for (const std::vector<std::string>& batch : batches)
            names.insert(names.end(), batch.begin(), batch.end());
        return names;
    }

    BTranslatorRoster roster;
    GatedPng* gate;
    ImageFolder folder;
    harness::Harness harness;
    BWindow* window = nullptr;
    std::shared_ptr<CPictureCache> cache;
    std::unique_ptr<CPictureLoader> loader;
    // Window thread.
    std::vector<std::vector<std::string>> batches;
    std::vector<std::unique_ptr<CPicture>> received;
};

// The first picture goes the moment it is ready; the next ones, decoded while the loader
// rests after it, wait until the rest is over and go together. The last files of a load do
// not wait for the rest: nothing could join them.
TEST_F(PictureLoaderTest, PicturesReadyWhileTheLoaderRestsGoTogetherWhenTheRestIsOver) {
    std::vector<std::string> paths = {folder.Png("first.png", Solid(40, 30, kRed))};
    for (const char* name : {"b.png", "c.png", "d.png"})
        paths.push_back(folder.Png(name, Solid(40, 30, kGreen)));
    paths.push_back(folder.Png("last.png", Solid(kSlowWidth, 30, kBlue)));
    MakeLoader();
    Load(paths);
    gate->WaitUntilOneWaits();
    WaitUntilReady(3);
    EXPECT_EQ(Batches(), (std::vector<std::vector<std::string>>{{"first.png"}}));

    harness.AdvanceClock(window, kPastTheRest);
    EXPECT_EQ(Batches(),
              (std::vector<std::vector<std::string>>{{"first.png"}, {"b.png", "c.png", "d.png"}}));

    gate->Open();
    WaitUntilDone();
    EXPECT_EQ(Batches().back(), std::vector<std::string>{"last.png"});
}

// A thousand files, every tenth broken, decoded one after another on one worker, slowly
// enough for the window to take each picture alone as it comes; the clock stands still, so
// the loader never ends a rest: everything after the first picture goes in full batches,
// growing with the pictures handed over, and a last one; in the references' order.
TEST_F(PictureLoaderTest, AThousandFilesGoInFewBatchesInTheirOrder) {
    gate->SetPace(std::chrono::microseconds(500));
    MakeLoader(1);
    std::vector<std::string> paths, expected;
    const Bytes broken = Truncated(EncodePng(fixtures::Quadrants(16, 16)));
    for (int i = 0; i < 1000; i++) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", i);
        const bool isBroken = i % 10 == 9;
        paths.push_back(isBroken ? folder.Write(name, broken)
                                 : folder.Png(name, Solid(16, 8 + i % 7, kGreen)));
        if (!isBroken)
            expected.push_back(name);
    }
    Load(paths);
    WaitUntilDone();
    const std::vector<std::vector<std::string>> handedOver = Batches();
    EXPECT_EQ(Names(handedOver), expected);
    ASSERT_FALSE(handedOver.empty());
    EXPECT_EQ(handedOver.front().size(), 1u);
    EXPECT_LE(handedOver.size(), 15u);
}

}  // namespace
