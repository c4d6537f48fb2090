// Bitmaps turned by quarter turns: every pixel lands where the turn puts it, sides swap for
// odd turns, turns wrap around both ways, and 24-bit sources come out 32-bit.
#include "BitmapRotation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads four bytes per pixel, so the bitmap must be a 32-bit one. memcpy avoids any demand on
// alignment, and the row offset is computed in 64 bits.
uint32 Pixel(const BBitmap& bitmap, int32 x, int32 y) {
    uint32 pixel;
    std::memcpy(&pixel,
                static_cast<const uint8*>(bitmap.Bits()) + int64(y) * bitmap.BytesPerRow() + x * 4,
                4);
    // The top byte of a pixel without alpha carries no colour, so it is masked out and cannot make
    // equal colours differ.
    return pixel & (bitmap.ColorSpace() == B_RGBA32 ? 0xffffffffu : 0x00ffffffu);
}

// Every pixel a value of its own: (x, y) holds x + 1000 y, with alpha for B_RGBA32.
std::unique_ptr<BBitmap> Numbered(int32 width, int32 height, color_space space) {
    // Bounds include their last pixel, hence the - 1. The loops below write each pixel, so nothing
    // depends on what the new bitmap holds.
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, float(width - 1), float(height - 1)),
                                            B_BITMAP_NO_CLEAR, space);
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            // Values stay distinct while the width is at most 1000, and must fit the 24 colour
            // bits: the last pixel of the 10000-high line is 9999000, below 16777216.
            const uint32 value = uint32(x + 1000 * y) | (space == B_RGBA32 ? 0x7f000000u : 0);
            std::memcpy(static_cast<uint8*>(bitmap->Bits()) + int64(y) * bitmap->BytesPerRow() +
                            x * 4,
                        &value, 4);
        }
    }
    return bitmap;
}

TEST(RotateBitmap, EveryPixelLandsWhereTheTurnPutsIt) {
    // Larger than one block of the turn, with odd sides, so that block edges show.
    constexpr int32 kWidth = 131, kHeight = 70;
    for (const color_space space : {B_RGB32, B_RGBA32}) {
        const auto source = Numbered(kWidth, kHeight, space);
        for (const int32 turns : {0, 1, 2, 3, 4, -1, -2, 7}) {
            SCOPED_TRACE(turns);
            const auto turned = RotateBitmap(*source, turns);
            ASSERT_NE(turned, nullptr);
            EXPECT_EQ(turned->ColorSpace(), space);
            // The remainder keeps the sign of turns, so -1 gives -1, then 3 after adding 4; the
            // second remainder brings 4 back to 0.
            const int32 quarters = ((turns % 4) + 4) % 4;
            const bool swapped = quarters % 2 == 1;
            ASSERT_EQ(turned->Bounds(), swapped ? BRect(0, 0, kHeight - 1, kWidth - 1)
                                                : BRect(0, 0, kWidth - 1, kHeight - 1));
            for (int32 y = 0; y < kHeight; y++) {
                for (int32 x = 0; x < kWidth; x++) {
                    // One quarter is clockwise: with a height of 70, the top left pixel (0, 0)
                    // lands at (69, 0), the top right corner.
                    const int32 toX = quarters == 1   ? kHeight - 1 - y
                                      : quarters == 2 ? kWidth - 1 - x
                                      : quarters == 3 ? y
                                                      : x;
                    const int32 toY = quarters == 1   ? x
                                      : quarters == 2 ? kHeight - 1 - y
                                      : quarters == 3 ? kWidth - 1 - x
                                                      : y;
                    ASSERT_EQ(Pixel(*turned, toX, toY), Pixel(*source, x, y)) << x << ", " << y;
                }
            }
        }
    }
}

TEST(RotateBitmap, ALineOfOnePixelAndA24BitSourceTurn) {
    // A column of 10000 pixels becomes a single row, and the clockwise turn puts its bottom pixel
    // first.
    const auto line = Numbered(1, 10000, B_RGB32);
    const auto turned = RotateBitmap(*line, 1);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->Bounds(), BRect(0, 0, 9999, 0));
    EXPECT_EQ(Pixel(*turned, 0, 0), Pixel(*line, 0, 9999));
    EXPECT_EQ(Pixel(*turned, 9999, 0), Pixel(*line, 0, 0));

    BBitmap rgb24(BRect(0, 0, 1, 0), 0, B_RGB24);
    auto* bits = static_cast<uint8*>(rgb24.Bits());
    const uint8 pixels[6] = {1, 2, 3, 4, 5, 6};  // blue, green, red of two pixels
    std::memcpy(bits, pixels, 6);
    const auto wide = RotateBitmap(rgb24, 1);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->ColorSpace(), B_RGB32);
    EXPECT_EQ(wide->Bounds(), BRect(0, 0, 0, 1));
    // The bytes 1, 2, 3 read as one little-endian number give 0x030201, so the channels keep their
    // order while the two pixels now stand one above the other.
    EXPECT_EQ(Pixel(*wide, 0, 0), 0x030201u);
    EXPECT_EQ(Pixel(*wide, 0, 1), 0x060504u);

    // A bitmap without pixels has nothing to turn and gives a null result, which callers have to
    // check for.
    BBitmap invalid(BRect(0, 0, -1, -1), 0, B_RGB32);
    EXPECT_EQ(RotateBitmap(invalid, 1), nullptr);
}

}  // namespace
