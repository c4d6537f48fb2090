// The start-up loader: the command line's first image decoded ahead of the window on the
// workers, its decoding claimed once.
#include "StartupLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AppFixtures.h"

using namespace app_test;

namespace {

// Null when there is no decoding or it gave no picture; else the picture's size and the
// colour of its first pixel.
struct Picture {
    int32 width = 0;
    int32 height = 0;
    uint32 colour = 0;  // 0x00rrggbb
    bool operator==(const Picture&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    return out << picture.width << " x " << picture.height << " of " << std::hex << picture.colour
               << std::dec;
}

Picture Describe(const std::shared_ptr<CDecodeJob>& job) {
    if (job == nullptr)
        return {};
    while (!job->Done())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::shared_ptr<const BBitmap>& bitmap = job->Decoded().full;
    if (bitmap == nullptr)
        return {};
    return {fixtures::Width(*bitmap), fixtures::Height(*bitmap),
            Packed(fixtures::PixelAt(*bitmap, 0, 0))};
}

// Only the first image the command line names is decoded ahead: claimed by its path once,
// decoded or found broken; nothing else is there to claim.
TEST(StartupLoader, HandsOverTheDecodingOfTheFirstImageOnceToWhoNamesIt) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(40, 30, kRed));
    const std::string blue = folder.Png("blue.png", Solid(24, 16, kBlue));
    const std::string broken = folder.Write("broken.png", Truncated(EncodePng(Solid(8, 8, kRed))));
    const std::string missing = folder / "missing.png";
    const struct {
        std::vector<std::string> arguments;
        Picture first;
    } cases[] = {
        {{red, blue, red}, {40, 30, Packed(kRed)}},
        {{broken, red}, {}},
        {{missing, red}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Arguments arguments(c.arguments);
        CStartupLoader loader(arguments.Count(), arguments.Vector());
        EXPECT_EQ(loader.Claim(entry_ref(blue.c_str())), nullptr);
        const std::shared_ptr<CDecodeJob> job =
            loader.Claim(entry_ref(c.arguments.front().c_str()));
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(Describe(job), c.first);
        EXPECT_EQ(loader.Claim(entry_ref(c.arguments.front().c_str())), nullptr);
        EXPECT_EQ(loader.Claim(entry_ref(c.arguments.back().c_str())), nullptr);
    }
}

// Without a path there is nothing to decode, and the workers are there all the same.
TEST(StartupLoader, WithoutPathsDecodesNothing) {
    Arguments arguments({});
    CStartupLoader loader(arguments.Count(), arguments.Vector());
    EXPECT_TRUE(loader.UnclaimedDone());
    EXPECT_GT(loader.Pool()->WorkerCount(), 0);
}

}  // namespace
