// The start-up loader: the command line's first images decoded ahead of the window on the
// workers, as many as there are workers and the budget has room for, each decoding claimed
// once.
#include "StartupLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "AppFixtures.h"
#include "PictureLoader.h"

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

// The first images the command line names are decoded ahead: each claimed by its path once,
// decoded or found broken; a path named twice is decoded twice; nothing else is there to
// claim.
TEST(StartupLoader, HandsOverEachDecodingAheadOnceToWhoNamesIt) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(40, 30, kRed));
    const std::string blue = folder.Png("blue.png", Solid(24, 16, kBlue));
    const std::string green = folder.Png("green.png", Solid(8, 4, kGreen));
    const std::string broken = folder.Write("broken.png", Truncated(EncodePng(Solid(8, 8, kRed))));
    const std::string missing = folder / "missing.png";
    const Picture redPicture{40, 30, Packed(kRed)}, bluePicture{24, 16, Packed(kBlue)};
    const struct {
        std::vector<std::string> arguments;
        std::vector<Picture> pictures;
    } cases[] = {
        {{red, blue, red}, {redPicture, bluePicture, redPicture}},
        {{broken, red}, {{}, redPicture}},
        {{missing, blue}, {{}, bluePicture}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Arguments arguments(c.arguments);
        CStartupLoader loader(arguments.Count(), arguments.Vector());
        const size_t ahead = std::min(c.arguments.size(), size_t(loader.Pool()->WorkerCount()));
        EXPECT_EQ(loader.Claim(entry_ref(green.c_str())), nullptr);
        for (size_t i = 0; i < ahead; i++) {
            const std::shared_ptr<CDecodeJob> job = loader.Claim(entry_ref(c.arguments[i].c_str()));
            ASSERT_NE(job, nullptr) << i;
            EXPECT_EQ(Describe(job), c.pictures[i]) << i;
        }
        for (const std::string& path : c.arguments)
            EXPECT_EQ(loader.Claim(entry_ref(path.c_str())), nullptr);
    }
}

// However many workers, a budget with room for fewer photographs than that decodes fewer
// ahead, and one in any case.
TEST(StartupLoader, DecodesNoMorePhotographsAheadThanTheBudgetHasRoomFor) {
    ImageFolder folder;
    std::vector<std::string> paths;
    for (int i = 0; i < 3; i++)
        paths.push_back(folder.Png("p" + std::to_string(i) + ".png", Solid(8, 8, kRed)));
    const struct {
        uint64 budget;
        size_t ahead;
    } cases[] = {{1 << 20, 1}, {CPictureLoader::kFirstEstimate * 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        Arguments arguments(paths);
        CStartupLoader loader(arguments.Count(), arguments.Vector(), *BTranslatorRoster::Default(),
                              c.budget);
        const size_t ahead = std::min(c.ahead, size_t(loader.Pool()->WorkerCount()));
        for (size_t i = 0; i < paths.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(loader.Claim(entry_ref(paths[i].c_str())) != nullptr, i < ahead);
        }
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
