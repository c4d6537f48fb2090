/*
 * Checks how a BBitmap sizes its rows, refuses bad requests, takes in pixel data and shares its
 * memory with pixman. The tables of cases build a fresh bitmap for each row, so no case sees bytes
 * another one wrote, and SCOPED_TRACE says which row failed. Contents are compared as whole
 * buffers, row padding included, so a write in the wrong place fails like a missing one. The last
 * two tests reach the same pixels through the pixman images, first by format and address, then by
 * a real composite.
 */
#include "Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A refused bitmap has null Bits and length 0, which gives an empty vector here, so the comparison
// fails instead of reading through null.
std::vector<uint8> BytesOf(const BBitmap& bitmap) {
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    return std::vector<uint8>(bits, bits + bitmap.BitsLength());
}

// Edges are inclusive: right edge 9 means ten pixels, which at four bytes each make a row of 40.
TEST(BBitmap, SizeAndRowLayoutFollowBoundsAndSpace) {
    struct Case {
        const char* name;
        BRect bounds;
        color_space space;
        int32 bytesPerRow;
        // Differs from the request where the origin moves or a fraction is cut: (10, 20, 12, 20)
        // becomes (0, 0, 2, 0), still three pixels by one.
        BRect expectedBounds;
        // Pixel bytes rounded up to a multiple of 4, unless the case asks for wider rows: three
        // 24-bit pixels take 9 bytes and get 12.
        int32 expectedBytesPerRow;
    } cases[] = {
        {"32-bit", BRect(0, 0, 9, 4), B_RGB32, B_ANY_BYTES_PER_ROW, BRect(0, 0, 9, 4), 40},
        {"moved to the origin", BRect(10, 20, 12, 20), B_RGBA32, B_ANY_BYTES_PER_ROW,
         BRect(0, 0, 2, 0), 12},
        {"24-bit rows padded to 4", BRect(0, 0, 2, 1), B_RGB24, B_ANY_BYTES_PER_ROW,
         BRect(0, 0, 2, 1), 12},
        {"fractional edges truncate", BRect(0, 0, 9.5f, 0.9f), B_RGB32, B_ANY_BYTES_PER_ROW,
         BRect(0, 0, 9, 0), 40},
        {"wider rows on request", BRect(0, 0, 1, 1), B_RGB32, 64, BRect(0, 0, 1, 1), 64},
        {"widest side allowed", BRect(0, 0, BBitmap::kMaxSide - 1, 0), B_RGB32, B_ANY_BYTES_PER_ROW,
         BRect(0, 0, BBitmap::kMaxSide - 1, 0), BBitmap::kMaxSide * 4},
        {"tallest side allowed", BRect(0, 0, 0, BBitmap::kMaxSide - 1), B_RGB32,
         B_ANY_BYTES_PER_ROW, BRect(0, 0, 0, BBitmap::kMaxSide - 1), 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BBitmap bitmap(c.bounds, 0, c.space, c.bytesPerRow);
        ASSERT_EQ(bitmap.InitCheck(), B_OK);
        EXPECT_TRUE(bitmap.IsValid());
        EXPECT_EQ(bitmap.Bounds(), c.expectedBounds);
        EXPECT_EQ(bitmap.ColorSpace(), c.space);
        EXPECT_EQ(bitmap.BytesPerRow(), c.expectedBytesPerRow);
        // The inclusive bottom edge adds one row: height 4 is five rows, so the first case needs 5
        // * 40 = 200 bytes.
        EXPECT_EQ(bitmap.BitsLength(),
                  c.expectedBytesPerRow * (c.expectedBounds.IntegerHeight() + 1));
        ASSERT_NE(bitmap.Bits(), nullptr);
        ASSERT_NE(bitmap.PixmanImage(), nullptr);
        EXPECT_EQ(pixman_image_get_width(bitmap.PixmanImage()),
                  c.expectedBounds.IntegerWidth() + 1);
        // Pixman reports its stride in bytes but keeps it in 32-bit words, which is why even
        // 24-bit rows must end on a multiple of 4.
        EXPECT_EQ(pixman_image_get_stride(bitmap.PixmanImage()), c.expectedBytesPerRow);
    }
}

// Malformed requests answer B_BAD_VALUE, well-formed ones that are too big B_NO_MEMORY. Infinity
// counts as malformed, while the finite 1e20 is just too big.
TEST(BBitmap, RefusedRequestsLeaveNothingHalfMade) {
    // Every ordered comparison with NaN is false, so a plain "right < left" check would let these
    // bounds through.
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        BRect bounds;
        color_space space;
        // Ten 32-bit pixels need 40 bytes: 36 is too short, and 42 is long enough but not a
        // multiple of 4.
        int32 bytesPerRow;
        // At the limits, a right edge of kMaxSide means kMaxSide + 1 pixels, one too many. Edges
        // of 65534 give 65535 * 65535 * 4 bytes, about 17 billion, far past a 32-bit length.
        status_t expected;
    } cases[] = {
        {"invalid bounds", BRect(), B_RGB32, B_ANY_BYTES_PER_ROW, B_BAD_VALUE},
        {"right left of left", BRect(5, 0, 4.5f, 3), B_RGB32, B_ANY_BYTES_PER_ROW, B_BAD_VALUE},
        {"NaN bounds", BRect(0, 0, nan, 3), B_RGB32, B_ANY_BYTES_PER_ROW, B_BAD_VALUE},
        {"no colour space", BRect(0, 0, 3, 3), B_NO_COLOR_SPACE, B_ANY_BYTES_PER_ROW, B_BAD_VALUE},
        {"unknown colour space", BRect(0, 0, 3, 3), color_space(0x1234), B_ANY_BYTES_PER_ROW,
         B_BAD_VALUE},
        {"row too short", BRect(0, 0, 9, 0), B_RGB32, 36, B_BAD_VALUE},
        {"row not a multiple of 4", BRect(0, 0, 9, 0), B_RGB32, 42, B_BAD_VALUE},
        {"huge", BRect(0, 0, 99999, 99999), B_RGB32, B_ANY_BYTES_PER_ROW, B_NO_MEMORY},
        {"too wide", BRect(0, 0, BBitmap::kMaxSide, 0), B_RGB32, B_ANY_BYTES_PER_ROW, B_NO_MEMORY},
        {"too tall", BRect(0, 0, 0, BBitmap::kMaxSide), B_RGB32, B_ANY_BYTES_PER_ROW, B_NO_MEMORY},
        {"sides fine, bytes too many", BRect(0, 0, 65534, 65534), B_RGB32, B_ANY_BYTES_PER_ROW,
         B_NO_MEMORY},
        {"infinite", BRect(0, 0, INFINITY, 0), B_RGB32, B_ANY_BYTES_PER_ROW, B_BAD_VALUE},
        {"far beyond int32", BRect(0, 0, 1e20f, 1e20f), B_RGB32, B_ANY_BYTES_PER_ROW, B_NO_MEMORY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BBitmap bitmap(c.bounds, 0, c.space, c.bytesPerRow);
        EXPECT_EQ(bitmap.InitCheck(), c.expected);
        EXPECT_FALSE(bitmap.IsValid());
        EXPECT_EQ(bitmap.Bits(), nullptr);
        EXPECT_EQ(bitmap.BitsLength(), 0);
        EXPECT_EQ(bitmap.PixmanImage(), nullptr);
        EXPECT_EQ(bitmap.PixmanAlphaMask(), nullptr);
        EXPECT_FALSE(bitmap.Bounds().IsValid());
        // One whole pixel at offset 0, so neither a short length nor a bad offset can be what
        // stops the write.
        const uint8 rgb[3] = {1, 2, 3};
        bitmap.SetBits(rgb, 3, 0, B_RGB32);  // must be a harmless no-op
    }
}

TEST(BBitmap, NewPixelsAreZeroOrWhiteOnRequest) {
    BBitmap zeroed(BRect(0, 0, 3, 2), B_RGBA32);
    EXPECT_EQ(BytesOf(zeroed), std::vector<uint8>(zeroed.BitsLength(), 0));
    BBitmap white(BRect(0, 0, 3, 2), B_BITMAP_CLEAR_TO_WHITE, B_RGB32);
    // White fills the fourth byte of each B_RGB32 pixel with 0xff too, not just the three colours.
    EXPECT_EQ(BytesOf(white), std::vector<uint8>(white.BitsLength(), 0xff));
}

TEST(BBitmap, SetBitsConvertsPackedRgbIntoEachLayout) {
    // Red first, three bytes a pixel: red, green, blue, then a grey and a mix.
    const uint8 rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
    struct Case {
        color_space space;
        std::vector<uint8> expected;
    } cases[] = {
        {B_RGB32, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 30, 20, 10, 255}},
        {B_RGBA32, {0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 255, 30, 20, 10, 255}},
        // Two pixels a row, padded from 6 to 8 bytes; the padding stays untouched.
        {B_RGB24, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 30, 20, 10, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        BBitmap bitmap(BRect(0, 0, 1, 1), c.space);
        // B_RGB32 as the source space means packed red-first triples here, not four-byte pixels.
        // The triple 10, 20, 30 is stored blue first as 30, 20, 10, followed by 255 where the
        // layout has a fourth byte.
        bitmap.SetBits(rgb, sizeof rgb, 0, B_RGB32);
        EXPECT_EQ(BytesOf(bitmap), c.expected);
    }
}

TEST(BBitmap, SetBitsSkipsRowPadding) {
    // Two pixels use 8 of the 12 bytes in a row, so the third triple has to land at byte 12, not
    // at byte 8.
    BBitmap bitmap(BRect(0, 0, 1, 1), 0, B_RGB32, 12);
    const uint8 rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    bitmap.SetBits(rgb, sizeof rgb, 0, B_RGB32);
    EXPECT_EQ(BytesOf(bitmap), (std::vector<uint8>{3, 2, 1, 255, 6,  5,  4,  255, 0, 0, 0, 0,  //
                                                   9, 8, 7, 255, 12, 11, 10, 255, 0, 0, 0, 0}));
}

// Length counts source bytes at three a pixel, offset counts bitmap bytes at four a pixel. Offset
// 4 is therefore the second pixel, while offset 2 falls inside the first and nothing is written.
TEST(BBitmap, SetBitsHonoursOffsetAndCutsWhatDoesNotFit) {
    const uint8 rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    struct Case {
        const char* name;
        // 14 bytes hold four whole triples, but from offset 8 there is room for two. 5 bytes hold
        // one triple, and the two left over are dropped.
        int32 length;
        int32 offset;
        std::vector<uint8> expected;
    } cases[] = {
        {"from the second pixel", 6, 4, {0, 0, 0, 0, 3, 2, 1, 255, 6, 5, 4, 255, 0, 0, 0, 0}},
        {"too long is cut at the end", 14, 8, {0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1, 255, 6, 5, 4, 255}},
        {"a partial pixel is dropped", 5, 0, {3, 2, 1, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"offset inside a pixel", 6, 2, std::vector<uint8>(16, 0)},
        {"offset beyond the end", 6, 16, std::vector<uint8>(16, 0)},
        {"negative offset", 6, -4, std::vector<uint8>(16, 0)},
        {"negative length", -3, 0, std::vector<uint8>(16, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BBitmap bitmap(BRect(0, 0, 3, 0), B_RGB32);
        bitmap.SetBits(rgb, c.length, c.offset, B_RGB32);
        EXPECT_EQ(BytesOf(bitmap), c.expected);
    }
}

TEST(BBitmap, SetBitsInTheBitmapsOwnSpaceCopiesRawBytes) {
    const uint8 data[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    BBitmap rgba(BRect(0, 0, 1, 0), B_RGBA32);
    // Four of the twelve bytes fit after offset 4. The last one is stored as the 4 it was, not
    // replaced by an opaque 255.
    rgba.SetBits(data, sizeof data, 4, B_RGBA32);
    EXPECT_EQ(BytesOf(rgba), (std::vector<uint8>{0, 0, 0, 0, 1, 2, 3, 4}));

    BBitmap rgb24(BRect(0, 0, 1, 0), B_RGB24);
    // Raw copying does not skip padding, unlike the conversion from triples: the row is 6 pixel
    // bytes and 2 of padding, and 7 and 8 land in the padding.
    rgb24.SetBits(data, sizeof data, 0, B_RGB24);
    EXPECT_EQ(BytesOf(rgb24), (std::vector<uint8>{1, 2, 3, 4, 5, 6, 7, 8}));

    // A layout that is neither packed RGB nor the bitmap's own is not guessed at.
    BBitmap other(BRect(0, 0, 1, 0), B_RGBA32);
    other.SetBits(data, sizeof data, 0, B_RGB24);
    EXPECT_EQ(BytesOf(other), std::vector<uint8>(8, 0));
}

TEST(BBitmap, PixmanImagesShareThePixels) {
    struct Case {
        color_space space;
        pixman_format_code_t colour;
        // The colour image ignores the fourth byte, so the alpha of B_RGBA32 needs a second image
        // that reads it.
        bool hasAlphaMask;
    } cases[] = {
        {B_RGB32, PIXMAN_x8r8g8b8, false},
        {B_RGBA32, PIXMAN_x8r8g8b8, true},
        {B_RGB24, PIXMAN_r8g8b8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        BBitmap bitmap(BRect(0, 0, 4, 2), c.space);
        ASSERT_NE(bitmap.PixmanImage(), nullptr);
        EXPECT_EQ(pixman_image_get_format(bitmap.PixmanImage()), c.colour);
        // Equal addresses show that the image is a view of the bitmap; equal contents would also
        // pass for a copy.
        EXPECT_EQ(static_cast<void*>(pixman_image_get_data(bitmap.PixmanImage())), bitmap.Bits());
        // Compared as booleans so that an unexpected mask fails as well as an absent one.
        ASSERT_EQ(bitmap.PixmanAlphaMask() != nullptr, c.hasAlphaMask);
        if (c.hasAlphaMask) {
            EXPECT_EQ(pixman_image_get_format(bitmap.PixmanAlphaMask()), PIXMAN_a8r8g8b8);
            EXPECT_EQ(static_cast<void*>(pixman_image_get_data(bitmap.PixmanAlphaMask())),
                      bitmap.Bits());
        }
    }
}

// The documented recipe for straight alpha: colour image as source, alpha image as mask.
TEST(BBitmap, StraightAlphaBlendsByTheDocumentedComposite) {
    BBitmap bitmap(BRect(0, 0, 1, 0), B_RGBA32);
    const uint8 pixels[] = {0, 0,   255, 128,  // half-transparent red
                            0, 255, 0,   0};   // fully transparent green
    // The bitmap's own space keeps the alphas 128 and 0; packed triples would have made both
    // pixels opaque.
    bitmap.SetBits(pixels, sizeof pixels, 0, B_RGBA32);

    // Two white pixels. The top byte means nothing in x8r8g8b8, so the checks mask it off.
    uint32_t target[2] = {0x00ffffff, 0x00ffffff};
    pixman_image_t* destination =
        pixman_image_create_bits(PIXMAN_x8r8g8b8, 2, 1, target, sizeof target);
    // Pixman's OVER expects colours already multiplied by alpha. The colour image reads as opaque,
    // and the mask then scales its colour and alpha together, which does that multiplication on
    // the fly.
    pixman_image_composite32(PIXMAN_OP_OVER, bitmap.PixmanImage(), bitmap.PixmanAlphaMask(),
                             destination, 0, 0, 0, 0, 0, 0, 2, 1);
    // The pixels live in the local array, not in the image, so they can still be read after this.
    pixman_image_unref(destination);

    // 255 * 128/255 + 255 * 127/255 for red; 255 * 127/255 for green and blue.
    EXPECT_EQ(target[0] & 0xffffff, 0xff7f7fu);
    EXPECT_EQ(target[1] & 0xffffff, 0xffffffu) << "alpha 0 must leave the target alone";
}

}  // namespace
