// Copies of bitmaps at other sizes: what the smooth and the fast way keep of the source, in
// every colour space, and what they refuse.
#include "BitmapScaling.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

struct Colour {
    uint8 red, green, blue, alpha;
    bool operator==(const Colour&) const = default;
};

void PrintTo(const Colour& c, std::ostream* out) {
    *out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha)
         << ")";
}

int32 BytesPerPixel(const BBitmap& bitmap) {
    return bitmap.ColorSpace() == B_RGB24 ? 3 : 4;
}

uint8* PixelOf(const BBitmap& bitmap, int32 x, int32 y) {
    return static_cast<uint8*>(bitmap.Bits()) + int64(y) * bitmap.BytesPerRow() +
           int64(x) * BytesPerPixel(bitmap);
}

// Opaque for spaces without alpha.
Colour At(const BBitmap& bitmap, int32 x, int32 y) {
    const uint8* p = PixelOf(bitmap, x, y);
    const uint8 alpha = bitmap.ColorSpace() == B_RGBA32 ? p[3] : 255;
    return {p[2], p[1], p[0], alpha};
}

void Set(BBitmap& bitmap, int32 x, int32 y, Colour c) {
    uint8* p = PixelOf(bitmap, x, y);
    p[0] = c.blue;
    p[1] = c.green;
    p[2] = c.red;
    if (BytesPerPixel(bitmap) == 4)
        p[3] = bitmap.ColorSpace() == B_RGBA32 ? c.alpha : 255;
}

template <typename Paint>
std::unique_ptr<BBitmap> Painted(int32 width, int32 height, color_space space, Paint paint) {
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, float(width - 1), float(height - 1)),
                                            B_BITMAP_NO_CLEAR, space);
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++)
            Set(*bitmap, x, y, paint(x, y));
    }
    return bitmap;
}

const char* NameOf(bitmap_scaling scaling) {
    return scaling == bitmap_scaling::smooth ? "smooth" : "fast";
}

constexpr bitmap_scaling kBothWays[] = {bitmap_scaling::smooth, bitmap_scaling::fast};

struct Size {
    int32 width, height;
};

// Shrunk by large and small factors, stretched, one side each way, down to one pixel.
constexpr Size kSizes[] = {{13, 9}, {97, 61}, {100, 70}, {301, 211}, {17, 400}, {350, 5}, {1, 1}};

TEST(ScaleBitmap, AFlatColourStaysExactlyThatColourAtEverySize) {
    const struct {
        color_space space;
        color_space copySpace;
        Colour colour;
    } cases[] = {
        {B_RGB32, B_RGB32, {200, 30, 90, 255}},
        {B_RGBA32, B_RGBA32, {20, 130, 240, 100}},
        {B_RGB24, B_RGB32, {7, 250, 128, 255}},
    };
    for (const auto& c : cases) {
        const auto source = Painted(100, 70, c.space, [&](int32, int32) { return c.colour; });
        for (bitmap_scaling scaling : kBothWays) {
            for (const Size& size : kSizes) {
                SCOPED_TRACE(std::string(NameOf(scaling)) + " " + std::to_string(c.space) + " " +
                             std::to_string(size.width) + " x " + std::to_string(size.height));
                const auto copy = ScaleBitmap(*source, size.width, size.height, scaling);
                ASSERT_NE(copy, nullptr);
                EXPECT_EQ(copy->ColorSpace(), c.copySpace);
                ASSERT_EQ(copy->Bounds(),
                          BRect(0, 0, float(size.width - 1), float(size.height - 1)));
                for (int32 y = 0; y < size.height; y++) {
                    for (int32 x = 0; x < size.width; x++)
                        ASSERT_EQ(At(*copy, x, y), c.colour) << x << ", " << y;
                }
            }
        }
    }
}

// The smooth way's halvings make each copied pixel the mean of the block it stands for; the
// rounding of two halvings and the last bilinear step costs at most two levels. The picture
// is several bands of rows tall, so the last step meets the bands' seams.
TEST(ScaleBitmap, SmoothShrinkingByAWholeFactorGivesTheMeanOfEachBlock) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> level(0, 255);
    const auto source = Painted(96, 360, B_RGBA32, [&](int32, int32) {
        return Colour{uint8(level(random)), uint8(level(random)), uint8(level(random)),
                      uint8(level(random))};
    });
    for (int32 factor : {2, 4, 8}) {
        SCOPED_TRACE(factor);
        const auto copy = ScaleBitmap(*source, 96 / factor, 360 / factor, bitmap_scaling::smooth);
        ASSERT_NE(copy, nullptr);
        for (int32 y = 0; y < 360 / factor; y++) {
            for (int32 x = 0; x < 96 / factor; x++) {
                double sum[4] = {};
                for (int32 v = 0; v < factor; v++) {
                    for (int32 u = 0; u < factor; u++) {
                        const Colour c = At(*source, x * factor + u, y * factor + v);
                        sum[0] += c.red, sum[1] += c.green, sum[2] += c.blue, sum[3] += c.alpha;
                    }
                }
                const Colour got = At(*copy, x, y);
                const uint8 channels[4] = {got.red, got.green, got.blue, got.alpha};
                for (int i = 0; i < 4; i++)
                    ASSERT_NEAR(channels[i], sum[i] / (factor * factor), 2) << x << ", " << y;
            }
        }
    }
}

// A one-pixel line shrunk eightfold still darkens its column of the copy by an eighth;
// bilinear sampling alone sees it or not depending on where it falls.
TEST(ScaleBitmap, SmoothShrinkingKeepsThinLinesThatFastSamplingMisses) {
    const auto lines = Painted(400, 40, B_RGB32, [](int32 x, int32) {
        return x % 16 == 5 ? Colour{0, 0, 0, 255} : Colour{255, 255, 255, 255};
    });
    const auto smooth = ScaleBitmap(*lines, 50, 5, bitmap_scaling::smooth);
    const auto fast = ScaleBitmap(*lines, 50, 5, bitmap_scaling::fast);
    ASSERT_NE(smooth, nullptr);
    ASSERT_NE(fast, nullptr);
    int32 smoothDark = 0, fastDark = 0;
    for (int32 x = 0; x < 50; x++) {
        smoothDark += At(*smooth, x, 2).red < 240;
        fastDark += At(*fast, x, 2).red < 240;
    }
    // Every other copied column holds one of the lines.
    EXPECT_EQ(smoothDark, 25);
    EXPECT_LT(fastDark, 25);
}

// Sides are scaled on their own and edges stay in place: a pixel whose centre lies well
// inside a quadrant of the source has that quadrant's colour.
TEST(ScaleBitmap, TheQuadrantsOfThePictureStayWhereTheyWere) {
    const Colour quadrants[4] = {
        {220, 30, 30, 255}, {30, 200, 60, 255}, {40, 50, 210, 255}, {250, 250, 250, 255}};
    constexpr int32 kWidth = 120, kHeight = 80;
    const auto source = Painted(kWidth, kHeight, B_RGB32, [&](int32 x, int32 y) {
        return quadrants[(x >= kWidth / 2 ? 1 : 0) + (y >= kHeight / 2 ? 2 : 0)];
    });
    for (bitmap_scaling scaling : kBothWays) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(std::string(NameOf(scaling)) + " " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            const auto copy = ScaleBitmap(*source, size.width, size.height, scaling);
            ASSERT_NE(copy, nullptr);
            // A copied pixel covers this much of the source; with the halvings' rounding the
            // filters reach about two of those past its centre.
            const double reachX = 2.0 * kWidth / size.width + 1;
            const double reachY = 2.0 * kHeight / size.height + 1;
            for (int32 y = 0; y < size.height; y++) {
                for (int32 x = 0; x < size.width; x++) {
                    const double sourceX = (x + 0.5) * kWidth / size.width;
                    const double sourceY = (y + 0.5) * kHeight / size.height;
                    if (std::abs(sourceX - kWidth / 2) < reachX ||
                        std::abs(sourceY - kHeight / 2) < reachY)
                        continue;
                    const int quadrant =
                        (sourceX > kWidth / 2 ? 1 : 0) + (sourceY > kHeight / 2 ? 2 : 0);
                    ASSERT_EQ(At(*copy, x, y), quadrants[quadrant]) << x << ", " << y;
                }
            }
        }
    }
}

// From twice the size on both axes every copied pixel is one of the source's, in whole
// blocks at whole factors; below that, and on one axis only, enlarging blends neighbours.
TEST(ScaleBitmap, EnlargingTwiceOrMoreCopiesPixelsSharply) {
    std::mt19937 random(5);
    const auto source = Painted(10, 8, B_RGB32, [&](int32, int32) {
        return Colour{uint8(random()), uint8(random()), uint8(random()), 255};
    });
    const struct {
        int32 width, height;
        bool sharp;
    } cases[] = {{20, 16, true}, {30, 24, true}, {70, 56, true},  {25, 21, true},
                 {19, 16, false}, {15, 12, false}, {40, 12, false}};
    for (bitmap_scaling scaling : kBothWays) {
        for (const auto& each : cases) {
            SCOPED_TRACE(std::string(NameOf(scaling)) + " " + std::to_string(each.width) + " x " +
                         std::to_string(each.height));
            const auto copy = ScaleBitmap(*source, each.width, each.height, scaling);
            ASSERT_NE(copy, nullptr);
            int32 blended = 0;
            for (int32 y = 0; y < each.height; y++) {
                for (int32 x = 0; x < each.width; x++) {
                    const int32 fromX = x * 10 / each.width, fromY = y * 8 / each.height;
                    const bool whole = each.width % 10 == 0 && each.height % 8 == 0;
                    if (whole) {
                        ASSERT_EQ(At(*copy, x, y), At(*source, fromX, fromY)) << x << ", " << y;
                    }
                    bool found = false;
                    for (int32 sy = 0; sy < 8 && !found; sy++) {
                        for (int32 sx = 0; sx < 10 && !found; sx++)
                            found = At(*copy, x, y) == At(*source, sx, sy);
                    }
                    blended += !found;
                }
            }
            EXPECT_EQ(blended == 0, each.sharp) << blended << " blended pixels";
        }
    }
}

TEST(ScaleBitmap, TheSharpnessRuleTakesTheSmallerEnlargement) {
    EXPECT_TRUE(EnlargesSharply(2.0, 2.0));
    EXPECT_TRUE(EnlargesSharply(7.5, 3.0));
    EXPECT_FALSE(EnlargesSharply(1.99, 4.0));
    EXPECT_FALSE(EnlargesSharply(1.0, 1.0));
    EXPECT_FALSE(EnlargesSharply(0.25, 0.25));
}

// Straight alpha: the colour of a pixel does not fade with its alpha.
TEST(ScaleBitmap, AlphaIsScaledBesideTheColoursNotIntoThem) {
    const auto source = Painted(64, 16, B_RGBA32, [](int32 x, int32) {
        return x < 32 ? Colour{200, 0, 0, 0} : Colour{0, 0, 200, 255};
    });
    for (bitmap_scaling scaling : kBothWays) {
        SCOPED_TRACE(NameOf(scaling));
        const auto copy = ScaleBitmap(*source, 8, 4, scaling);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(At(*copy, 0, 1), (Colour{200, 0, 0, 0}));
        EXPECT_EQ(At(*copy, 7, 1), (Colour{0, 0, 200, 255}));
    }
}

TEST(ScaleBitmap, RefusesSidesItCannotMakeAndSourcesWithoutPixels) {
    const auto source = Painted(10, 10, B_RGB32, [](int32, int32) { return Colour{1, 2, 3, 255}; });
    const BBitmap invalid(BRect(0, 0, -1, -1), B_RGB32);
    const BBitmap otherSpace(BRect(0, 0, 9, 9), color_space(0x1234));
    for (bitmap_scaling scaling : kBothWays) {
        SCOPED_TRACE(NameOf(scaling));
        EXPECT_EQ(ScaleBitmap(*source, 0, 5, scaling), nullptr);
        EXPECT_EQ(ScaleBitmap(*source, 5, -1, scaling), nullptr);
        EXPECT_EQ(ScaleBitmap(*source, BBitmap::kMaxSide + 1, 1, scaling), nullptr);
        EXPECT_EQ(ScaleBitmap(invalid, 5, 5, scaling), nullptr);
        EXPECT_EQ(ScaleBitmap(otherSpace, 5, 5, scaling), nullptr);
    }
}

}  // namespace
