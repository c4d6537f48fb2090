// The kit's rule from coordinates to pixels, and its four-lane form that regions and the
// rectangle probes use.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "PixelBox.h"

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

TEST(Pixel, ACoordinateLiesInThePixelItFloorsTo) {
    const struct {
        float coordinate;
        int32 pixel;
    } cases[] = {
        {0, 0},
        {-0.0f, 0},
        {0.5f, 0},
        {0.99f, 0},
        {1, 1},
        {-0.5f, -1},
        {-1, -1},
        {-1.01f, -2},
        {17.3f, 17},
        // Less than kSnap below a whole number is that number: sums of floats that stand for
        // one edge land on both sides of it.
        {0.999f, 1},
        {599.99994f, 600},
        {-0.001f, 0},
        {-1.001f, -1},
        {0.996f, 0},
        // Far away and beyond: clamped, never overflowed.
        {1e9f, pixel::kLimit},
        {-1e9f, -pixel::kLimit},
        {kInfinity, pixel::kLimit},
        {-kInfinity, -pixel::kLimit},
        {std::numeric_limits<float>::quiet_NaN(), -pixel::kLimit},
        {8388607.5f, 8388607},
        {-8388607.5f, -8388608},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pixel::Of(c.coordinate), c.pixel) << c.coordinate;
}

#if defined(__SSE2__)
TEST(Pixel, FourLanesGiveThePixelsOneAtATimeGives) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> near(-300, 300);
    std::uniform_int_distribution<uint32> bits;
    for (int round = 0; round < 100000; round++) {
        float lanes[4];
        for (float& lane : lanes) {
            // Ordinary coordinates, whole numbers and their neighbours, and any float at all.
            switch (round % 3) {
                case 0:
                    lane = near(random);
                    break;
                case 1:
                    lane = std::nextafter(float(int(near(random))), -kInfinity);
                    break;
                default:
                    lane = std::bit_cast<float>(bits(random));
                    break;
            }
        }
        alignas(16) int32 pixels[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(pixels), pixel::OfFour(_mm_loadu_ps(lanes)));
        for (int i = 0; i < 4; i++)
            ASSERT_EQ(pixels[i], pixel::Of(lanes[i])) << lanes[i];
    }
}
#endif

TEST(Pixel, ARectCoversThePixelsItsEdgesLieIn) {
    const struct {
        BRect rect;
        bool covers;
        pixman_box32_t box;
    } cases[] = {
        {BRect(0, 0, 9, 9), true, {0, 0, 10, 10}},
        {BRect(20.5f, 0.25f, 30, 9.75f), true, {20, 0, 31, 10}},
        {BRect(-3.5f, -0.5f, -0.5f, 0), true, {-4, -1, 0, 1}},
        {BRect(5.7f, 5, 5.2f, 5), true, {5, 5, 6, 6}},
        {BRect(), false, {}},
        {BRect(6, 5, 5, 6), false, {}},
        {BRect(0, 0, std::numeric_limits<float>::quiet_NaN(), 5), false, {}},
        {BRect(-kInfinity, 0, kInfinity, 0), true, {-pixel::kLimit, 0, pixel::kLimit + 1, 1}},
    };
    for (const auto& c : cases) {
        pixman_box32_t box;
        ASSERT_EQ(pixel::BoxOf(c.rect, box), c.covers)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        if (c.covers) {
            EXPECT_EQ(box.x1, c.box.x1);
            EXPECT_EQ(box.y1, c.box.y1);
            EXPECT_EQ(box.x2, c.box.x2);
            EXPECT_EQ(box.y2, c.box.y2);
        }
    }
}
