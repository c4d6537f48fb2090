// The start-up loader: the command line's images decoded ahead of the window and handed
// over once for each time the command line names them; anything else decoded on the spot.
#include "StartupLoader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "AppFixtures.h"
#include "TranslatorRoster.h"

using namespace app_test;

namespace {

// A roster without translators: an image taken with it can only have been decoded ahead.
const BTranslatorRoster& NoTranslators() {
    static const BTranslatorRoster roster;
    return roster;
}

// Null when there is no bitmap; else its size and the colour of its first pixel.
struct Picture {
    int32 width = 0;
    int32 height = 0;
    uint32 colour = 0;  // 0x00rrggbb
    bool operator==(const Picture&) const = default;
};

Picture Describe(const std::unique_ptr<BBitmap>& bitmap) {
    if (bitmap == nullptr)
        return {};
    return {fixtures::Width(*bitmap), fixtures::Height(*bitmap),
            Packed(fixtures::PixelAt(*bitmap, 0, 0))};
}

std::ostream& operator<<(std::ostream& out, const Picture& picture) {
    return out << picture.width << " x " << picture.height << " of " << std::hex
               << picture.colour << std::dec;
}

// Taken in another order than the command line's, some twice, one not at all (the loader
// frees it at the end): each take of a path gets the next image decoded for it, and once
// they are used up the loader has nothing more for that path.
TEST(StartupLoader, HandsOverEachImageOfTheCommandLineOnceForEachTimeItIsNamed) {
    ImageFolder folder;
    const std::string red = folder.Png("red.png", Solid(40, 30, kRed));
    const std::string blue = folder.Png("blue.png", Solid(24, 16, kBlue));
    const std::string broken = folder.Write("broken.png", Truncated(EncodePng(Solid(8, 8, kRed))));
    const std::string untaken = folder.Png("untaken.png", Solid(16, 16, kGreen));
    const std::string missing = folder / "missing.png";
    Arguments arguments({red, missing, broken, blue, red, untaken});
    CStartupLoader loader(arguments.Count(), arguments.Vector());

    const Picture redPicture{40, 30, Packed(kRed)};
    const Picture bluePicture{24, 16, Packed(kBlue)};
    struct Take {
        std::string path;
        Picture expected;
    };
    const Take takes[] = {
        {blue, bluePicture}, {red, redPicture}, {missing, {}}, {broken, {}},
        {red, redPicture},   {red, {}},         {blue, {}},
    };
    for (const Take& take : takes) {
        SCOPED_TRACE(take.path);
        EXPECT_EQ(Describe(loader.Take(entry_ref(take.path.c_str()), NoTranslators())),
                  take.expected);
    }
}

TEST(StartupLoader, DecodesWhatItDidNotLoadWithTheRosterItIsGiven) {
    ImageFolder folder;
    const std::string named = folder.Png("named.png", Solid(10, 10, kRed));
    const std::string other = folder.Png("other.png", Solid(12, 6, kGreen));
    Arguments arguments({named});
    CStartupLoader loader(arguments.Count(), arguments.Vector());

    const entry_ref otherRef(other.c_str());
    EXPECT_EQ(loader.Take(otherRef, NoTranslators()), nullptr);
    EXPECT_EQ(Describe(loader.Take(otherRef, *BTranslatorRoster::Default())),
              (Picture{12, 6, Packed(kGreen)}));
    // Once taken, the command line's image is decoded anew like any other.
    const entry_ref namedRef(named.c_str());
    EXPECT_EQ(Describe(loader.Take(namedRef, NoTranslators())), (Picture{10, 10, Packed(kRed)}));
    EXPECT_EQ(Describe(loader.Take(namedRef, *BTranslatorRoster::Default())),
              (Picture{10, 10, Packed(kRed)}));
}

}  // namespace
