// The sizes the View menu gives a frame's content: zoomed by steps and fitted, with the
// picture's proportions kept and the frame's size limits holding even for pictures too
// narrow to keep them.
#include <gtest/gtest.h>

#include "FrameSizing.h"

// Found by the printer beside the type, in the global namespace.
static void PrintTo(const PixelSize& size, std::ostream* out) {
    *out << size.width << " x " << size.height;
}

namespace {

// A frame's default limits, 70 to 2096, as content pixels.
const SizeRange kLimits{{61, 61}, {2087, 2087}};

// The expected sizes start from the picture's proportions fitted into the content, not from the
// content itself: 400 x 300 fits an 800 x 300 frame at 400 x 300, and times 1.25 that is 500 x
// 375. A limit reached on one side sets the other: 2000 x 1000 would grow to 2500 x 1250, so the
// width stops at 2087 and the height is half of it, 1043.5, rounded to 1044.
TEST(FrameSizing, ZoomingStepsByTheFactorWithinTheLimits) {
    const struct {
        const char* name;
        PixelSize content;
        PixelSize picture;
        double factor;
        PixelSize zoomed;
    } cases[] = {
        {"in", {400, 300}, {400, 300}, 1.25, {500, 375}},
        {"out", {400, 300}, {400, 300}, 0.8, {320, 240}},
        {"a stretched frame takes the picture's proportions", {800, 300}, {400, 300}, 1.25,
         {500, 375}},
        {"in up to the largest frame", {2000, 1000}, {400, 200}, 1.25, {2087, 1044}},
        {"at the largest nothing grows", {2087, 1044}, {400, 200}, 1.25, {2087, 1044}},
        {"out down to the smallest frame", {70, 140}, {100, 200}, 0.8, {61, 122}},
        {"a photograph shown small", {400, 300}, {4000, 3000}, 1.25, {500, 375}},
        {"a picture of 1 x 10000 keeps its long side within the limits", {61, 2087},
         {1, 10000}, 1.25, {61, 2087}},
        {"and its short side at the smallest as it shrinks", {61, 2087}, {1, 10000}, 0.8,
         {61, 1670}},
        {"a picture without pixels leaves the size", {300, 200}, {0, 0}, 1.25, {300, 200}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ZoomedSize(each.content, each.picture, each.factor, kLimits), each.zoomed)
            << each.name;
    }
}

// The tighter side decides: 4000 x 3000 in 600 x 900 scales by 0.15, the smaller of 0.15 and 0.3.
// The smallest size wins over the room, so a room of 40 x 40 still gives 61 x 61.
TEST(FrameSizing, FittingFillsTheRoomOnOneSideWithTheProportionsKept) {
    const struct {
        const char* name;
        PixelSize room;
        PixelSize picture;
        PixelSize fitted;
    } cases[] = {
        {"a wide photograph in a tall room", {600, 900}, {4000, 3000}, {600, 450}},
        {"a tall one", {600, 400}, {3000, 4000}, {300, 400}},
        {"a small picture grows", {600, 400}, {30, 20}, {600, 400}},
        {"never below the smallest frame", {40, 40}, {100, 100}, {61, 61}},
        {"never above the largest", {5000, 5000}, {100, 100}, {2087, 2087}},
        {"a picture of 1 x 10000 in a window", {600, 600}, {1, 10000}, {61, 600}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(FittedSize(each.room, each.picture, kLimits), each.fitted) << each.name;
}

// No size limits are passed here, so results may be smaller than a frame's smallest content.
TEST(FrameSizing, TheProportionalFitStaysInsideTheRoom) {
    EXPECT_EQ(ProportionalFit({300, 300}, {200, 100}), (PixelSize{300, 150}));
    EXPECT_EQ(ProportionalFit({228, 685}, {200, 100}), (PixelSize{228, 114}));
    // The exact width would be 0.001; a side that rounds to nothing still gets one pixel.
    EXPECT_EQ(ProportionalFit({10, 10}, {1, 10000}), (PixelSize{1, 10}));
    EXPECT_EQ(ProportionalFit({7, 3}, {7, 3}), (PixelSize{7, 3}));
}

}  // namespace
