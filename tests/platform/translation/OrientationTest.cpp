#include "Orientation.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include "DecodeFixtures.h"

namespace {

using namespace fixtures;

// A non-square picture, so that turning by 90° shows in the size as well.
constexpr int32 kWidth = 64;
constexpr int32 kHeight = 32;

// Which quadrant of the stored picture each corner shows once upright, for every EXIF
// orientation: the stored picture has red, green / blue, white quadrants.
struct OrientationCase {
    int tag;
    bool swapsAxes;
    Rgba topLeft, topRight, bottomLeft, bottomRight;
};

constexpr OrientationCase kOrientations[] = {
    {1, false, kRed, kGreen, kBlue, kWhite}, {2, false, kGreen, kRed, kWhite, kBlue},
    {3, false, kWhite, kBlue, kGreen, kRed}, {4, false, kBlue, kWhite, kRed, kGreen},
    {5, true, kRed, kBlue, kGreen, kWhite},  {6, true, kBlue, kRed, kWhite, kGreen},
    {7, true, kWhite, kGreen, kBlue, kRed},  {8, true, kGreen, kWhite, kRed, kBlue},
};

void ExpectUpright(const Decoded& decoded, const OrientationCase& c, int tolerance) {
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    const BBitmap& bitmap = *decoded.bitmap;
    const int32 width = c.swapsAxes ? kHeight : kWidth;
    const int32 height = c.swapsAxes ? kWidth : kHeight;
    ASSERT_EQ(Width(bitmap), width);
    ASSERT_EQ(Height(bitmap), height);
    const int32 left = width / 4, right = width * 3 / 4, top = height / 4, bottom = height * 3 / 4;
    EXPECT_TRUE(ColourNear(PixelAt(bitmap, left, top), c.topLeft, tolerance)) << "top left";
    EXPECT_TRUE(ColourNear(PixelAt(bitmap, right, top), c.topRight, tolerance)) << "top right";
    EXPECT_TRUE(ColourNear(PixelAt(bitmap, left, bottom), c.bottomLeft, tolerance))
        << "bottom left";
    EXPECT_TRUE(ColourNear(PixelAt(bitmap, right, bottom), c.bottomRight, tolerance))
        << "bottom right";
}

TEST(Orientation, JpegTagTurnsThePictureUprightOnce) {
    const RgbaImage stored = Quadrants(kWidth, kHeight);
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.tag);
        ExpectUpright(DecodeBytes(EncodeJpeg(stored, 92, c.tag)), c, 14);
    }
}

// Where the upright picture's pixel (u, v) was in the stored w x h picture, for every EXIF
// orientation.
struct StoredPlace {
    int tag;
    int32 (*x)(int32 u, int32 v, int32 w, int32 h);
    int32 (*y)(int32 u, int32 v, int32 w, int32 h);
};

const StoredPlace kStoredPlaces[] = {
    {1, [](int32 u, int32, int32, int32) { return u; },
     [](int32, int32 v, int32, int32) { return v; }},
    {2, [](int32 u, int32, int32 w, int32) { return w - 1 - u; },
     [](int32, int32 v, int32, int32) { return v; }},
    {3, [](int32 u, int32, int32 w, int32) { return w - 1 - u; },
     [](int32, int32 v, int32, int32 h) { return h - 1 - v; }},
    {4, [](int32 u, int32, int32, int32) { return u; },
     [](int32, int32 v, int32, int32 h) { return h - 1 - v; }},
    {5, [](int32, int32 v, int32, int32) { return v; },
     [](int32 u, int32, int32, int32) { return u; }},
    {6, [](int32, int32 v, int32, int32) { return v; },
     [](int32 u, int32, int32, int32 h) { return h - 1 - u; }},
    {7, [](int32, int32 v, int32 w, int32) { return w - 1 - v; },
     [](int32 u, int32, int32, int32 h) { return h - 1 - u; }},
    {8, [](int32, int32 v, int32 w, int32) { return w - 1 - v; },
     [](int32 u, int32, int32, int32) { return u; }},
};

// The formats that turn a picture as they decode it, each encoding a picture with a tag.
struct TurningFormat {
    const char* name;
    Bytes (*encode)(const RgbaImage& image, int tag);
};

Bytes EncodeTaggedPng(const RgbaImage& image, int tag, bool interlaced, bool exifAfterImageData) {
    PngOptions options;
    options.layout = PngLayout::Rgba;
    options.exifOrientation = tag;
    options.interlaced = interlaced;
    options.exifAfterImageData = exifAfterImageData;
    return EncodePng(image, options);
}

// One a way of decoding: libjpeg's rows, libpng's rows and its interlaced passes, with the
// orientation known before the image data or after it, and the helper process's formats.
const TurningFormat kTurningFormats[] = {
    {"JPEG", [](const RgbaImage& image, int tag) { return EncodeJpeg(image, 90, tag); }},
    {"PNG",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, false, false); }},
    {"PNG, eXIf after the image data",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, false, true); }},
    {"interlaced PNG",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, true, false); }},
    {"interlaced PNG, eXIf after the image data",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, true, true); }},
    {"TIFF, through the helper",
     [](const RgbaImage& image, int tag) { return EncodeTiff(image, tag); }},
};

// The tag changes nothing in the compressed data, so a turned picture must hold exactly the
// pixels of its unturned twin, moved. The sides are no multiples of the bands and blocks the
// turning goes by, nor of the JPEG's blocks.
TEST(Orientation, TurnedPictureHoldsItsTwinsPixelsMovedExactly) {
    constexpr int32 w = 77, h = 150;
    const RgbaImage stored = Textured(w, h);
    for (const TurningFormat& format : kTurningFormats) {
        Decoded twin = DecodeBytes(format.encode(stored, 1));
        ASSERT_EQ(twin.status, B_OK);
        for (const StoredPlace& place : kStoredPlaces) {
            SCOPED_TRACE(testing::Message() << format.name << ", orientation " << place.tag);
            Decoded turned = DecodeBytes(format.encode(stored, place.tag));
            ASSERT_EQ(turned.status, B_OK);
            const bool swaps = place.tag >= 5;
            ASSERT_EQ(Width(*turned.bitmap), swaps ? h : w);
            ASSERT_EQ(Height(*turned.bitmap), swaps ? w : h);
            int32 wrong = 0;
            for (int32 v = 0; v < Height(*turned.bitmap); v++) {
                for (int32 u = 0; u < Width(*turned.bitmap); u++) {
                    const Rgba want =
                        PixelAt(*twin.bitmap, place.x(u, v, w, h), place.y(u, v, w, h));
                    const Rgba got = PixelAt(*turned.bitmap, u, v);
                    if (got.red != want.red || got.green != want.green ||
                        got.blue != want.blue || got.alpha != want.alpha)
                        wrong++;
                }
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

// No second copy of a turned picture: decoding it in any of the ways above takes the memory
// its unturned twin takes, give or take the band or row it is turned through. (The helper's
// formats are measured in this process, which turns them as it copies them from the memfd.)
TEST(Orientation, TurnedPicturePeaksAtItsUnturnedTwinsMemory) {
    constexpr int32 w = 2000, h = 1500;
    constexpr uint64 kPictureBytes = uint64(w) * h * 4;
    constexpr uint64 kAllowance = 1u << 20;
    const RgbaImage stored = Textured(w, h);
    // Each decoding is measured alone: its file is encoded before. Large blocks are mapped
    // and given back one by one, so that what the heap kept from earlier work does not
    // count for one decoding and against another.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    for (const TurningFormat& format : kTurningFormats) {
        const Bytes upright = format.encode(stored, 1);
        const std::optional<uint64> uprightRise =
            PeakRiseOf([&] { EXPECT_EQ(DecodeBytes(upright).status, B_OK); });
        if (!uprightRise.has_value())
            GTEST_SKIP() << "this kernel does not let a process reset its peak of memory";
        EXPECT_GE(*uprightRise, kPictureBytes * 9 / 10) << "the measurement must see it";
        for (int tag : {3, 6, 8}) {
            SCOPED_TRACE(testing::Message() << format.name << ", orientation " << tag);
            const Bytes turned = format.encode(stored, tag);
            const uint64 rise =
                *PeakRiseOf([&] { EXPECT_EQ(DecodeBytes(turned).status, B_OK); });
            EXPECT_LE(rise, *uprightRise + kAllowance)
                << "unturned " << *uprightRise / 1024 << " KB, turned " << rise / 1024 << " KB";
        }
    }
}

TEST(Orientation, PngExifChunkTurnsThePictureUpright) {
    const RgbaImage stored = Quadrants(kWidth, kHeight);
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(testing::Message() << "orientation " << c.tag);
        PngOptions options;
        options.exifOrientation = c.tag;
        ExpectUpright(DecodeBytes(EncodePng(stored, options)), c, 0);
    }
}

TEST(Orientation, GdkPixbufFormatsTurnByTheirOrientationOption) {
    const RgbaImage stored = Quadrants(kWidth, kHeight);
    for (const OrientationCase& c : kOrientations) {
        SCOPED_TRACE(testing::Message() << "TIFF orientation " << c.tag);
        ExpectUpright(DecodeBytes(EncodeTiff(stored, c.tag)), c, 0);
    }
}

TEST(Orientation, TurningKeepsTransparency) {
    const Rgba translucent{250, 250, 250, 96};
    PngOptions options;
    options.layout = PngLayout::Rgba;
    options.exifOrientation = 6;
    Decoded decoded = DecodeBytes(EncodePng(Quadrants(kWidth, kHeight, translucent), options));
    ASSERT_EQ(decoded.status, B_OK);
    EXPECT_EQ(decoded.bitmap->ColorSpace(), B_RGBA32);
    // Turned clockwise, the stored bottom right lands at the bottom left.
    EXPECT_TRUE(ColourNear(PixelAt(*decoded.bitmap, kHeight / 4, kWidth * 3 / 4), translucent, 0));
}

TEST(Orientation, ExifWithoutAValidTagMeansUpright) {
    const Bytes tagged = ExifOrientationBlock(6);
    const Bytes outOfRange = ExifOrientationBlock(9);
    const uint8 junk[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(OrientationFromExif(tagged.data(), tagged.size()), ImageOrientation::RotateClockwise);
    EXPECT_EQ(OrientationFromExif(outOfRange.data(), outOfRange.size()), ImageOrientation::Upright);
    EXPECT_EQ(OrientationFromExif(junk, sizeof(junk)), ImageOrientation::Upright);
    EXPECT_EQ(OrientationFromExif(tagged.data(), 9), ImageOrientation::Upright);  // cut short
    EXPECT_EQ(OrientationFromExif(nullptr, 0), ImageOrientation::Upright);
}

}  // namespace
