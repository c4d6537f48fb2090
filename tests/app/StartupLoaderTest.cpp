// The start-up loader: the command line's images decoded ahead of the window on the
// workers, each decoding claimed once for each time the command line names its image.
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

// Claimed in another order than the command line's, some twice, one not at all (the loader
// cancels it at the end): each claim of a path gets the next decoding started for it, and
// once they are used up the loader has nothing more for that path.
TEST(StartupLoader, HandsOverEachDecodingOfTheCommandLineOnceForEachTimeItIsNamed) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(40, 30, kRed));
    const std::string blue = folder.Png("blue.png", Solid(24, 16, kBlue));
    const std::string broken = folder.Write("broken.png", Truncated(EncodePng(Solid(8, 8, kRed))));
    const std::string untaken = folder.Png("untaken.png", Solid(16, 16, kGreen));
    const std::string missing = folder / "missing.png";
    const std::string notNamed = folder.Png("other.png", Solid(12, 6, kGreen));
    Arguments arguments({red, missing, broken, blue, red, untaken});
    CStartupLoader loader(arguments.Count(), arguments.Vector());

    const Picture redPicture{40, 30, Packed(kRed)};
    const Picture bluePicture{24, 16, Packed(kBlue)};
    struct Claim {
        std::string path;
        bool claimed;
        Picture expected;
    };
    const Claim claims[] = {
        {blue, true, bluePicture}, {red, true, redPicture}, {missing, true, {}},
        {broken, true, {}},        {red, true, redPicture}, {red, false, {}},
        {blue, false, {}},         {notNamed, false, {}},
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.path);
        const std::shared_ptr<CDecodeJob> job = loader.Claim(entry_ref(claim.path.c_str()));
        EXPECT_EQ(job != nullptr, claim.claimed);
        EXPECT_EQ(Describe(job), claim.expected);
    }
}

// Enough to keep the workers busy until the window's loader takes over, and no more.
TEST(StartupLoader, StartsTwoDecodingsForEachWorker) {
    ImageFolder folder;
    const std::string small = folder.Png("small.png", Solid(4, 4, kRed));
    const int32 most = 2 * CDecodePool::DefaultWorkerCount();
    Arguments arguments(std::vector<std::string>(size_t(most) + 5, small));
    CStartupLoader loader(arguments.Count(), arguments.Vector());

    int32 claimed = 0;
    while (loader.Claim(entry_ref(small.c_str())) != nullptr)
        claimed++;
    EXPECT_EQ(claimed, most);
}

}  // namespace
