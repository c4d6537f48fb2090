/*
 * Decodes JPEG, PNG and TIFF data that carries an orientation and checks that the picture comes
 * out already turned. One table holds the expected corner colours for tags 1 to 8; the format
 * tests encode the same four-coloured picture with a tag, decode it through the default roster and
 * hand the result to a shared check of size and corners. Two further tests cover alpha through a
 * turn and EXIF data without a usable tag.
 */
#include "Orientation.h"

#include <gtest/gtest.h>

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

// Tags 5 to 8 exchange width and height. For tag 6, a clockwise quarter turn, the stored left
// column of red above blue becomes the top row, blue then red, and white goes from bottom right to
// bottom left.
constexpr OrientationCase kOrientations[] = {
    {1, false, kRed, kGreen, kBlue, kWhite}, {2, false, kGreen, kRed, kWhite, kBlue},
    {3, false, kWhite, kBlue, kGreen, kRed}, {4, false, kBlue, kWhite, kRed, kGreen},
    {5, true, kRed, kBlue, kGreen, kWhite},  {6, true, kBlue, kRed, kWhite, kGreen},
    {7, true, kWhite, kGreen, kBlue, kRed},  {8, true, kGreen, kWhite, kRed, kBlue},
};

void ExpectUpright(const Decoded& decoded, const OrientationCase& c, int tolerance) {
    // The assertions return from this helper alone, so the caller's loop goes on with the next
    // tag. This one also keeps a failed decode from reaching the bitmap below.
    ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
    const BBitmap& bitmap = *decoded.bitmap;
    const int32 width = c.swapsAxes ? kHeight : kWidth;
    const int32 height = c.swapsAxes ? kWidth : kHeight;
    ASSERT_EQ(Width(bitmap), width);
    ASSERT_EQ(Height(bitmap), height);
    // Samples the middle of each quadrant, away from the edges where JPEG mixes colours: an
    // upright 32x64 picture is read at x 8 and 24, y 16 and 48.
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
        // JPEG is lossy, hence a tolerance of 14 per colour channel; alpha must still match
        // exactly. Turning twice would show: tag 6 would give 64x32 instead of 32x64.
        ExpectUpright(DecodeBytes(EncodeJpeg(stored, 92, c.tag)), c, 14);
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
    // A big-endian TIFF header whose directory offset, 0xffffffff, points far past the 14 bytes
    // given.
    const uint8 junk[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0xff, 0xff, 0xff, 0xff};
    EXPECT_EQ(OrientationFromExif(tagged.data(), tagged.size()), ImageOrientation::RotateClockwise);
    EXPECT_EQ(OrientationFromExif(outOfRange.data(), outOfRange.size()), ImageOrientation::Upright);
    EXPECT_EQ(OrientationFromExif(junk, sizeof(junk)), ImageOrientation::Upright);
    EXPECT_EQ(OrientationFromExif(tagged.data(), 9), ImageOrientation::Upright);  // cut short
    EXPECT_EQ(OrientationFromExif(nullptr, 0), ImageOrientation::Upright);
}

}  // namespace
