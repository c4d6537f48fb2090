// A window's back buffer moved into a screen surface and back: the pixels survive every
// move, drawing goes where they are, and a surface of the wrong layout is refused.
#include <gtest/gtest.h>
#include <pixman.h>

#include <vector>

#include "BackBuffer.h"

using backend::BackBuffer;

namespace {

constexpr uint32 kBlue = 0x0000ff;
constexpr uint32 kOrange = 0xff8000;

void Fill(BackBuffer& buffer, BRect rect, uint32 colour) {
    const pixman_color_t fill = {uint16((colour >> 16 & 0xff) * 0x101),
                                 uint16((colour >> 8 & 0xff) * 0x101),
                                 uint16((colour & 0xff) * 0x101), 0xffff};
    const pixman_box32_t box = {int32(rect.left), int32(rect.top), int32(rect.right) + 1,
                                int32(rect.bottom) + 1};
    pixman_image_fill_boxes(PIXMAN_OP_SRC, buffer.Image(), &fill, 1, &box);
}

// A surface with rows wider than the buffer's, as screens often pad them.
struct Surface {
    static constexpr int32 kStride = 160 * 4;
    std::vector<uint32> pixels = std::vector<uint32>(size_t(kStride / 4) * 100, 0);
    uint32 At(int32 x, int32 y) const { return pixels[size_t(y) * (kStride / 4) + x] & 0xffffff; }
};

}  // namespace

// Taller than a band of the move, so that the memory left behind is given back in steps.
TEST(BackBuffer, PixelsSurviveTheMoveIntoASurfaceAndBack) {
    BackBuffer buffer(150, 100);
    ASSERT_TRUE(buffer.IsValid());
    Fill(buffer, BRect(0, 0, 149, 99), kBlue);
    Fill(buffer, BRect(10, 70, 19, 79), kOrange);
    Surface surface;
    ASSERT_TRUE(buffer.MoveInto(surface.pixels.data(), Surface::kStride));
    EXPECT_TRUE(buffer.IsIn(surface.pixels.data()));
    EXPECT_EQ(buffer.Stride(), Surface::kStride);
    EXPECT_EQ(surface.At(15, 75), kOrange);
    EXPECT_EQ(surface.At(149, 99), kBlue);
    EXPECT_EQ(surface.At(150, 0), 0u) << "the padding is left alone";

    // Drawn now, it lands in the surface.
    Fill(buffer, BRect(100, 0, 109, 9), kOrange);
    EXPECT_EQ(surface.At(105, 5), kOrange);

    buffer.TakeBack();
    EXPECT_FALSE(buffer.IsIn(surface.pixels.data()));
    surface.pixels.assign(surface.pixels.size(), 0);
    EXPECT_EQ(buffer.PixelAt(15, 75), kOrange);
    EXPECT_EQ(buffer.PixelAt(105, 5), kOrange);
    EXPECT_EQ(buffer.PixelAt(149, 99), kBlue);
}

TEST(BackBuffer, ResizingAMovedBufferGivesItMemoryOfItsOwn) {
    BackBuffer buffer(150, 100);
    Fill(buffer, BRect(0, 0, 149, 99), kBlue);
    Surface surface;
    ASSERT_TRUE(buffer.MoveInto(surface.pixels.data(), Surface::kStride));
    ASSERT_TRUE(buffer.Resize(200, 50));
    EXPECT_FALSE(buffer.IsIn(surface.pixels.data()));
    surface.pixels.assign(surface.pixels.size(), 0);
    EXPECT_EQ(buffer.PixelAt(149, 49), kBlue);
    EXPECT_EQ(buffer.PixelAt(150, 0), 0u) << "new pixels read as black";
}

TEST(BackBuffer, ASurfaceWhoseRowsCannotHoldTheBuffersIsRefused) {
    BackBuffer buffer(150, 100);
    Fill(buffer, BRect(0, 0, 149, 99), kBlue);
    Surface surface;
    for (const int32 stride : {150 * 4 - 4, 150 * 4 + 2}) {
        SCOPED_TRACE(stride);
        EXPECT_FALSE(buffer.MoveInto(surface.pixels.data(), stride));
        EXPECT_FALSE(buffer.IsIn(surface.pixels.data()));
        EXPECT_EQ(buffer.PixelAt(149, 99), kBlue);
    }
    EXPECT_FALSE(buffer.MoveInto(nullptr, Surface::kStride));
}
