// Cutting a region by a box, out or down to it, must give exactly pixman's rectangles:
// regions are compared rectangle by rectangle, and the update pass relies on their order.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "BoxCut.h"

namespace {

// Owns a pixman region for the length of a test.
struct Region {
    // Other pixman calls need an initialised region, so this comes first, and the copy constructor
    // delegates here before pixman_region32_copy touches its destination's storage.
    Region() { pixman_region32_init(&region); }
    Region(const Region& other) : Region() { pixman_region32_copy(&region, &other.region); }
    // A memberwise assignment would leave two objects with the same rectangle storage, which both
    // destructors would then free.
    Region& operator=(const Region&) = delete;
    ~Region() { pixman_region32_fini(&region); }
    void Add(pixman_box32_t box) {
        // pixman takes a width and height here, so x2 and y2 must not lie below x1 and y1. A box
        // without width, such as {5, 5, 5, 9}, adds nothing, which lets PixmanCut handle an empty
        // cut too.
        pixman_region32_union_rect(&region, &region, box.x1, box.y1, box.x2 - box.x1,
                                   box.y2 - box.y1);
    }
    // pixman_box32_t has no equality operator, while nested vectors compare in order and print
    // when they differ.
    std::vector<std::vector<int32_t>> Boxes() const {
        int count = 0;
        const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
        std::vector<std::vector<int32_t>> list;
        for (int i = 0; i < count; i++)
            list.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
        return list;
    }
    pixman_region32_t region;
};

enum class Operation { Subtract, Intersect };

// pixman's own operation, the reference.
Region PixmanCut(const Region& from, pixman_box32_t cut, Operation operation) {
    Region result(from);
    Region box;
    box.Add(cut);
    if (operation == Operation::Subtract)
        pixman_region32_subtract(&result.region, &result.region, &box.region);
    else
        pixman_region32_intersect(&result.region, &result.region, &box.region);
    return result;
}

// Subtract works in place on the copy. Intersect reads the original and writes over a result that
// already holds rectangles, so this also checks that old contents are replaced.
Region OurCut(const Region& from, pixman_box32_t cut, Operation operation) {
    Region result(from);
    bool done = operation == Operation::Subtract
                    ? box_cut::Subtract(result.region, cut)
                    : box_cut::Intersect(from.region, cut, result.region);
    EXPECT_TRUE(done);
    return result;
}

void ExpectOperationAsPixman(const Region& from, pixman_box32_t cut, Operation operation) {
    SCOPED_TRACE(operation == Operation::Subtract ? "subtract" : "intersect");
    Region ours = OurCut(from, cut, operation);
    Region reference = PixmanCut(from, cut, operation);
    // A fatal failure returns from this function only, so ExpectCutAsPixman still goes on to the
    // other operation.
    ASSERT_EQ(ours.Boxes(), reference.Boxes());
    // Extents of an empty region hold no pixels and their coordinates may differ, so they are
    // compared only when something is left.
    if (pixman_region32_not_empty(&reference.region)) {
        const pixman_box32_t& a = *pixman_region32_extents(&ours.region);
        const pixman_box32_t& b = *pixman_region32_extents(&reference.region);
        EXPECT_EQ(std::vector<int32_t>({a.x1, a.y1, a.x2, a.y2}),
                  std::vector<int32_t>({b.x1, b.y1, b.x2, b.y2}));
    }
    // Equal rectangles alone do not prove the internal structure sound; pixman's own check covers
    // band order and extents as well.
    EXPECT_TRUE(pixman_region32_selfcheck(&ours.region));
}

void ExpectCutAsPixman(const Region& from, pixman_box32_t cut) {
    for (Operation operation : {Operation::Subtract, Operation::Intersect})
        ExpectOperationAsPixman(from, cut, operation);
}

}  // namespace

TEST(BoxCut, CutsAndClipsLikePixman) {
    struct Case {
        const char* what;
        std::vector<pixman_box32_t> region;
        pixman_box32_t cut;
    };
    // In the merging case the cut leaves {0, 0, 10, 10} above {0, 10, 10, 20}; both bands now span
    // 0 to 10, so pixman keeps the one box {0, 0, 10, 20}.
    const Case cases[] = {
        {"a hole in one box", {{0, 0, 100, 100}}, {40, 40, 60, 60}},
        {"a notch into one side", {{0, 0, 100, 100}}, {-10, 40, 30, 60}},
        {"all of it", {{0, 0, 100, 100}}, {-1, -1, 101, 101}},
        {"beside it", {{0, 0, 100, 100}}, {100, 0, 120, 100}},
        {"bands that become alike merge", {{0, 0, 10, 10}, {0, 10, 20, 20}}, {10, 0, 30, 30}},
        {"a cut joining a band to the one below",
         {{0, 0, 30, 10}, {0, 10, 10, 20}, {20, 10, 30, 20}},
         {10, 0, 20, 10}},
        {"a cut through two columns", {{0, 0, 10, 50}, {20, 0, 30, 50}}, {5, 10, 25, 20}},
        {"a cut between columns", {{0, 0, 10, 50}, {20, 0, 30, 50}}, {10, 10, 20, 20}},
        {"a cut inside a hole",
         {{0, 0, 100, 30}, {0, 30, 30, 70}, {70, 30, 100, 70}, {0, 70, 100, 100}},
         {40, 40, 60, 60}},
        {"an empty cut", {{0, 0, 10, 10}}, {5, 5, 5, 9}},
        {"an empty region", {}, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Region region;
        for (const pixman_box32_t& box : c.region)
            region.Add(box);
        ExpectCutAsPixman(region, c.cut);
    }
}

TEST(BoxCut, RandomRegionsCutAndClipLikePixman) {
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int32_t> coordinate(-20, 120), size(1, 60);
    // Sizes start at 1, so a random box is never empty; empty cuts are left to the table above.
    auto box = [&] {
        int32_t x = coordinate(random), y = coordinate(random);
        return pixman_box32_t{x, y, x + size(random), y + size(random)};
    };
    for (int round = 0; round < 3000; round++) {
        Region region;
        int parts = 1 + round % 6;
        for (int i = 0; i < parts; i++)
            region.Add(box());
        // The clipping of a z-ordered view: siblings cut one after another.
        for (int cut = 0; cut < 3; cut++) {
            pixman_box32_t next = box();
            SCOPED_TRACE(testing::Message() << "round " << round << " cut " << cut);
            ExpectCutAsPixman(region, next);
            // The comparison worked on copies. Here the region itself is cut, so the next of the
            // three cuts starts from the rectangles this one left.
            ASSERT_TRUE(box_cut::Subtract(region.region, next));
        }
    }
}

// The clip carried down a long z-order is cut by every view, and most views lie in what
// the views above them took already.
TEST(BoxCut, ACutInsideAHoleKeepsTheRegionAsItIs) {
    Region ring;
    for (pixman_box32_t box : std::vector<pixman_box32_t>{
             {0, 0, 100, 30}, {0, 30, 30, 70}, {70, 30, 100, 70}, {0, 70, 100, 100}})
        ring.Add(box);
    auto boxes = ring.Boxes();
    // The address is kept because equal rectangles could also come from a rebuilt list; an
    // unchanged pointer shows that the storage stayed.
    const pixman_box32_t* storage = pixman_region32_rectangles(&ring.region, nullptr);
    EXPECT_TRUE(box_cut::Subtract(ring.region, {40, 40, 60, 60}));
    EXPECT_EQ(ring.Boxes(), boxes);
    EXPECT_EQ(pixman_region32_rectangles(&ring.region, nullptr), storage) << "not rebuilt";
}

TEST(BoxCut, LeavesTooLargeRegionsToPixman) {
    // A hundred teeth one pixel wide with gaps between them. Cutting rows 4 and 5 would leave two
    // bands of a hundred boxes each; Subtract must return false and leave the comb unchanged.
    Region comb;
    for (int32_t x = 0; x < 200; x += 2)
        comb.Add({x, 0, x + 1, 10});
    Region before(comb);
    EXPECT_FALSE(box_cut::Subtract(comb.region, {0, 4, 400, 6}));
    EXPECT_EQ(comb.Boxes(), before.Boxes());
    // The same limit seen downwards: 200 separate bands, which the box covers completely. A
    // refused Intersect must leave its empty result empty.
    Region tall;
    for (int32_t y = 0; y < 400; y += 2)
        tall.Add({0, y, 10, y + 1});
    Region result;
    EXPECT_FALSE(box_cut::Intersect(tall.region, {0, 0, 10, 400}, result.region));
    EXPECT_TRUE(result.Boxes().empty());
}
