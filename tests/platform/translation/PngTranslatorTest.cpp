#include "PngTranslator.h"

#include <gtest/gtest.h>

#include <string>

#include "DecodeFixtures.h"

namespace {

using namespace fixtures;

constexpr uint64 kLittleMemory = 64u << 20;

// The header of a small PNG followed by a chunk of `type` that declares `length` bytes of
// which three follow: 44 bytes in all.
Bytes PngWithChunkDeclaring(const char* type, uint32 length) {
    Bytes png = Truncated(EncodePng(Quadrants(8, 8)), kPngHeaderSize);
    png.resize(png.size() + 4);
    PutBig32(&png[png.size() - 4], length);
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), {'a', 0, 'b'});
    return png;
}

TEST(PngTranslator, ChunksDeclaringGigabytesCostLittleMemory) {
    // libpng would allocate (and clear) what a chunk it keeps declares before reading it;
    // the file then ends and is refused, but the memory was had.
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "eXIf", "prVt"}) {
        SCOPED_TRACE(type);
        const Bytes png = PngWithChunkDeclaring(type, 0x7fffffff);
        ASSERT_EQ(png.size(), 44u);
        ExpectDecodingWithin(png, B_ILLEGAL_DATA, kLittleMemory);
    }
}

// Top half red, bottom half blue, so that turning shows.
RgbaImage RedOverBlue(int32 width, int32 height) {
    RgbaImage image(width, height, kBlue);
    image.FillRect(0, 0, width, height / 2, kRed);
    return image;
}

TEST(PngTranslator, SidesUpToTheBitmapsLimitDecode) {
    struct Case {
        const char* name;
        int32 width, height;
        int orientation;
    } cases[] = {
        {"a strip", 1, 100000, 0},
        {"a panorama", 100000, 20, 0},
        {"the longest side", BBitmap::kMaxSide, 2, 0},
        {"a strip turned a quarter", 2, 100000, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngOptions options;
        options.exifOrientation = c.orientation;
        Decoded decoded = DecodeBytes(EncodePng(RedOverBlue(c.width, c.height), options));
        ASSERT_EQ(decoded.status, B_OK) << strerror(decoded.status);
        const BBitmap& bitmap = *decoded.bitmap;
        const bool turned = c.orientation != 0;
        ASSERT_EQ(Width(bitmap), turned ? c.height : c.width);
        ASSERT_EQ(Height(bitmap), turned ? c.width : c.height);
        // Turned clockwise, the top half is on the right.
        const int32 last = Width(bitmap) - 1, bottom = Height(bitmap) - 1;
        EXPECT_TRUE(ColourNear(PixelAt(bitmap, 0, 0), turned ? kBlue : kRed, 0));
        EXPECT_TRUE(ColourNear(PixelAt(bitmap, last, bottom), turned ? kRed : kBlue, 0));
    }
}

// Interlaced pictures are read pass by pass; in a picture narrower or lower than 8 pixels
// some passes hold no pixels, which libpng leaves out and the reading must too.
TEST(PngTranslator, InterlacedPicturesOfEverySmallSizeHoldTheirPixels) {
    for (int32 width = 1; width <= 9; width++) {
        for (int32 height : {1, 2, 3, 5, 8, 9}) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            const RgbaImage image = Textured(width, height);
            Decoded decoded = DecodeBytes(EncodePng(image, {PngLayout::Rgb, true}));
            ASSERT_EQ(decoded.status, B_OK);
            ASSERT_EQ(Width(*decoded.bitmap), width);
            ASSERT_EQ(Height(*decoded.bitmap), height);
            for (int32 y = 0; y < height; y++) {
                for (int32 x = 0; x < width; x++)
                    ASSERT_TRUE(ColourNear(PixelAt(*decoded.bitmap, x, y), image.At(x, y), 0))
                        << "at " << x << ", " << y;
            }
        }
    }
}

TEST(PngTranslator, SidesBeyondTheBitmapsLimitAreRefusedFromTheHeader) {
    const uint32 tooLong = uint32(BBitmap::kMaxSide) + 1;
    for (const Bytes& png : {PngHeaderClaiming(tooLong, 1), PngHeaderClaiming(1, tooLong),
                             PngHeaderClaiming(0x7fffffff, 1)})
        EXPECT_EQ(DecodeBytes(png).status, B_NO_MEMORY);
}

}  // namespace
