/*
 * Checks rectangles, regions and the edge probe against one shared rule: an edge belongs to the
 * pixel it falls in, and the right and bottom edges count as covered. Regions are built from
 * rectangles, then read back by index, summed as pixel areas or asked point by point. Fixed tables
 * pin down fractions, snapping, clamping and invalid input. Seeded random rounds then hold the
 * region shortcuts to pixman's results, and the probe to what Intersects answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <random>

#include "Pixel.h"
#include "RectProbe.h"
#include "Region.h"

namespace {

// Rectangles are joined one after another, so overlaps merge and the region may hold a different
// number of rectangles than the list.
BRegion Of(std::initializer_list<BRect> rects) {
    BRegion region;
    for (const BRect& rect : rects)
        region.Include(rect);
    return region;
}

// Counts pixels, relying on the region's rectangles being disjoint; an overlap would be counted
// twice. An empty region gives 0.
int64 Area(const BRegion& region) {
    int64 area = 0;
    for (int32 i = 0; i < region.CountRects(); i++) {
        BRect r = region.RectAt(i);
        // Both edges are covered, hence the + 1: BRect(0, 0, 9, 9) has an integer width of 9 but
        // is 10 pixels wide. The cast makes the product 64-bit before it can overflow.
        area += int64(r.IntegerWidth() + 1) * (r.IntegerHeight() + 1);
    }
    return area;
}

}  // namespace

TEST(Rect, EdgesBelongToTheRectangle) {
    BRect rect(0, 0, 9, 9);
    // Width is the distance between the edges, one less than the ten columns covered.
    EXPECT_EQ(rect.Width(), 9);
    EXPECT_TRUE(rect.Contains(BPoint(9, 9)));
    EXPECT_TRUE(rect.Intersects(BRect(9, 9, 20, 20)));
    EXPECT_FALSE(rect.Intersects(BRect(10, 0, 20, 9)));
}

// Intersects and Contains compare the pixels rects cover, as regions and drawing take them,
// so that what meets, holds or hits agrees with what is drawn.
TEST(Rect, PredicatesComparePixels) {
    // A rectangle inverted in floats can still cover pixels: 5.7 and 5.2 both floor to 5, so it
    // covers column 5, while 6 and 5 are a whole pixel apart and cover nothing.
    const struct {
        const char* name;
        BRect a, b;
        bool meet;
        bool aHoldsB;
    } cases[] = {
        {"whole pixels apart", BRect(0, 0, 9, 9), BRect(10, 0, 20, 9), false, false},
        {"sharing column 9 in part", BRect(0, 0, 9.5f, 9), BRect(9.7f, 0, 20, 9), true, false},
        {"floats apart, pixels apart", BRect(0, 0, 9.5f, 9), BRect(10.2f, 0, 20, 9), false, false},
        {"inside by pixels, not by floats", BRect(0.5f, 0, 9.2f, 9), BRect(0, 2, 9.9f, 3), true,
         true},
        {"negative fractions", BRect(-3.5f, -3.5f, -0.5f, -0.5f), BRect(-1, -1, 0, 0), true, false},
        {"inverted within one pixel", BRect(0, 0, 20, 20), BRect(5.7f, 5, 5.2f, 6), true, true},
        {"inverted by a pixel", BRect(0, 0, 20, 20), BRect(6, 5, 5, 6), false, false},
        {"a hundredth below a whole number", BRect(0, 0, 9.99f, 9), BRect(10, 0, 20, 9), false,
         false},
        {"a thousandth below, snapped to it", BRect(0, 0, 9.999f, 9), BRect(10, 0, 20, 9), true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Intersects(c.b), c.meet);
        // Meeting must not depend on which side is asked, whereas holding is checked in one
        // direction only.
        EXPECT_EQ(c.b.Intersects(c.a), c.meet);
        EXPECT_EQ(c.a.Contains(c.b), c.aHoldsB);
        BRegion common(c.a);
        common.IntersectWith(c.b);
        EXPECT_EQ(!common.IsEmpty(), c.meet) << "regions take the same pixels";
        // The float intersection may come out inverted and must still count. For the rectangles
        // sharing column 9 it runs from 9.7 to 9.5, and both edges floor to 9, the column the
        // regions have in common.
        EXPECT_EQ(BRegion(c.a & c.b), common) << "so does the common part of the rects";
    }
    // Snapping works at both ends: -1e-5 counts as 0 and is inside, 9.999 counts as 10 and is
    // outside. -0.01 is too far from 0 to snap and floors to -1.
    const struct {
        BPoint point;
        bool inside;
    } points[] = {
        {BPoint(9.5f, 0), true},   {BPoint(10, 0), false},     {BPoint(-0.5f, 0), false},
        {BPoint(0.5f, 9), true},   {BPoint(9.99f, 9), true},   {BPoint(9.999f, 9), false},
        {BPoint(-1e-5f, 0), true}, {BPoint(0, -0.01f), false},
    };
    BRect rect(0, 0, 9, 9);
    for (const auto& p : points) {
        EXPECT_EQ(rect.Contains(p.point), p.inside) << p.point.x << "," << p.point.y;
        EXPECT_EQ(BRegion(rect).Contains(p.point), p.inside) << p.point.x << "," << p.point.y;
    }
}

TEST(Rect, InvalidRectanglesMeetNothing) {
    // The default rectangle ends a whole pixel before it starts, so it covers nothing, even inside
    // an area that surrounds it.
    BRect invalid;
    EXPECT_FALSE(invalid.IsValid());
    EXPECT_EQ(invalid, BRect(0, 0, -1, -1));
    EXPECT_FALSE(invalid.Intersects(BRect(-10, -10, 10, 10)));
    EXPECT_FALSE(BRect(-10, -10, 10, 10).Intersects(invalid));
    EXPECT_FALSE(BRect(-10, -10, 10, 10).Contains(invalid));
}

TEST(Rect, UnionAndIntersection) {
    BRect a(0, 0, 10, 10), b(5, 5, 20, 30);
    EXPECT_EQ(a | b, BRect(0, 0, 20, 30));
    EXPECT_EQ(a & b, BRect(5, 5, 10, 10));
    // Rectangles without a common part give an inverted result, here from 11 back to 10, rather
    // than some special value.
    EXPECT_FALSE((a & BRect(11, 0, 12, 1)).IsValid());
}

TEST(Rect, InsetAndOffset) {
    BRect rect(0, 0, 10, 10);
    EXPECT_EQ(rect.InsetByCopy(2, 3), BRect(2, 3, 8, 7));
    EXPECT_EQ(rect.OffsetByCopy(5, -5), BRect(5, -5, 15, 5));
    EXPECT_EQ(rect.OffsetToCopy(BPoint(100, 200)), BRect(100, 200, 110, 210));
    // InsetBySelf hands back the rectangle itself, so the chained offset changes rect too: 0 to 10
    // becomes 1 to 9, then 2 to 10.
    rect.InsetBySelf(1, 1).OffsetBy(1, 1);
    EXPECT_EQ(rect, BRect(2, 2, 10, 10));
    EXPECT_EQ(rect.LeftTop(), BPoint(2, 2));
    EXPECT_EQ(rect.RightBottom(), BPoint(10, 10));
}

TEST(Region, IncludeExcludeIntersect) {
    BRegion region(BRect(0, 0, 99, 99));
    region.Exclude(BRect(25, 25, 74, 74));
    // Columns 25 to 74 are 50 pixels, both edges counted, and so are the rows.
    EXPECT_EQ(Area(region), 100 * 100 - 50 * 50);
    EXPECT_FALSE(region.Contains(BPoint(50, 50)));
    EXPECT_TRUE(region.Contains(BPoint(24, 50)));
    EXPECT_TRUE(region.Contains(BPoint(99.5f, 99.5f)));
    EXPECT_FALSE(region.Contains(BPoint(100, 0)));
    EXPECT_EQ(region.Frame(), BRect(0, 0, 99, 99));

    region.IntersectWith(BRect(0, 0, 49, 49));
    // Columns 25 to 49 of the earlier hole fall into the remaining quarter, so a 25 by 25 corner
    // is missing from its 50 by 50 pixels.
    EXPECT_EQ(Area(region), 50 * 50 - 25 * 25);
    EXPECT_TRUE(region.Intersects(BRect(0, 0, 0, 0)));
    // This rectangle lies within the region's frame but entirely in the missing corner, so
    // comparing frames alone would give the wrong answer.
    EXPECT_FALSE(region.Intersects(BRect(30, 30, 40, 40)));

    BRegion other = Of({BRect(40, 40, 60, 60)});
    region.Include(other);
    EXPECT_TRUE(region.Contains(BPoint(50, 50)));
    region.Exclude(other);
    // Pixel (45, 45) came in with the other region and must leave with it again.
    EXPECT_FALSE(region.Contains(BPoint(45, 45)));
    region.IntersectWith(Of({BRect(0, 0, 9, 9)}));
    EXPECT_EQ(Area(region), 100);
}

// One rectangle less another, checked pixel by pixel: cuts across a side leave a single
// rectangle, holes and corners leave several.
TEST(Region, ExcludingARectangleFromOne) {
    const BRect area(4, 4, 15, 11);
    // The count shows how the rest is split into bands. A hole leaves one rectangle above, one on
    // each side and one below, so 4; a notch in the left side has nothing on its left, so 3.
    const struct {
        const char* name;
        BRect cut;
        int32 rects;
    } cases[] = {
        {"left side", BRect(0, 2, 6, 13), 1},      {"right side", BRect(10, 4, 20, 11), 1},
        {"top side", BRect(4, 0, 15, 5), 1},       {"bottom side", BRect(2, 9, 17, 12), 1},
        {"whole", BRect(4, 4, 15, 11), 0},         {"apart", BRect(16, 4, 20, 11), 1},
        {"edge to edge", BRect(16, 0, 16, 20), 1}, {"hole", BRect(8, 6, 10, 8), 4},
        {"corner", BRect(0, 0, 6, 6), 2},          {"middle band", BRect(0, 6, 20, 8), 2},
        {"part of a side", BRect(0, 6, 6, 8), 3},
    };
    for (const auto& c : cases) {
        BRegion region(area);
        region.Exclude(c.cut);
        EXPECT_EQ(region.CountRects(), c.rects) << c.name;
        // The grid reaches past the area on each side, so pixels wrongly added outside it are
        // noticed as well as those wrongly kept or lost.
        for (int32 y = 0; y < 20; y++) {
            for (int32 x = 0; x < 20; x++) {
                BPoint point(x, y);
                // The expected answer comes from the rectangles alone and uses no region
                // arithmetic.
                bool expected = area.Contains(point) && !c.cut.Contains(point);
                ASSERT_EQ(region.Contains(point), expected) << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(Region, RectanglesAreDisjointAndCoverTheRegion) {
    BRegion region = Of({BRect(0, 0, 10, 10), BRect(5, 5, 20, 20), BRect(30, 0, 31, 1)});
    int64 sum = 0;
    for (int32 i = 0; i < region.CountRects(); i++) {
        BRect a = region.RectAt(i);
        sum += int64(a.IntegerWidth() + 1) * (a.IntegerHeight() + 1);
        for (int32 j = i + 1; j < region.CountRects(); j++)
            EXPECT_FALSE(a.Intersects(region.RectAt(j)));
    }
    // The first two rectangles cover 11 by 11 and 16 by 16 pixels and share columns and rows 5 to
    // 10, 6 by 6, which count once. The separate third one adds 2 by 2.
    EXPECT_EQ(sum, 121 + 256 - 36 + 4);
    // An index just past the end or below zero gives an invalid rectangle.
    EXPECT_FALSE(region.RectAt(region.CountRects()).IsValid());
    EXPECT_FALSE(region.RectAt(-1).IsValid());
}

TEST(Region, OffsetCopyAndEmptiness) {
    BRegion region(BRect(0, 0, 9, 9));
    BRegion copy(region);
    // Moving the copy must leave the source where it was, as the next two frames show.
    copy.OffsetBy(-5, 20);
    EXPECT_EQ(copy.Frame(), BRect(-5, 20, 4, 29));
    EXPECT_EQ(region.Frame(), BRect(0, 0, 9, 9));
    region = copy;
    EXPECT_EQ(region, copy);
    BRegion moved(std::move(copy));
    EXPECT_EQ(moved, region);

    region.MakeEmpty();
    EXPECT_TRUE(region.IsEmpty());
    EXPECT_EQ(region, BRegion()) << "empty regions are equal wherever they were emptied";
    // This region becomes empty away from the origin and is moved afterwards; whatever position it
    // keeps must not make it differ from a new one.
    BRegion shifted(BRect(5, 5, 9, 9));
    shifted.Exclude(BRect(5, 5, 9, 9));
    shifted.OffsetBy(-3, -3);
    EXPECT_EQ(shifted, BRegion());
    EXPECT_EQ(region.CountRects(), 0);
    EXPECT_FALSE(region.Frame().IsValid());
    region.Set(BRect(1, 1, 2, 2));
    EXPECT_EQ(Area(region), 4);
}

TEST(Region, InvalidAndFractionalRects) {
    BRegion region;
    // An invalid rectangle adds nothing when included, empties the region when set, and leaves
    // nothing when intersected.
    region.Include(BRect());
    EXPECT_TRUE(region.IsEmpty());
    region.Set(BRect(5, 5, 4, 4));
    EXPECT_TRUE(region.IsEmpty());
    region.Set(BRect(0, 0, 10, 10));
    region.IntersectWith(BRect());
    EXPECT_TRUE(region.IsEmpty());
    // Fractional edges cover the pixels they fall in.
    region.Set(BRect(0.5f, 0.5f, 2.5f, 2.5f));
    EXPECT_EQ(region.Frame(), BRect(0, 0, 2, 2));
    // Absurd coordinates are clamped, not overflowed.
    region.Set(BRect(-1e30f, -1e30f, 1e30f, 1e30f));
    EXPECT_TRUE(region.Contains(BPoint(0, 0)));
}

TEST(Region, EdgesAreFlooredToPixels) {
    // Flooring goes down, not towards zero: -0.25 and -0.5 both lie in pixel -1, and -1.5 lies in
    // -2. In the last case both edges are clamped to the same pixel, which leaves a region one
    // column wide instead of an empty one.
    const struct {
        BRect rect;
        BRect pixels;
    } cases[] = {
        {BRect(0, 0, 9, 9), BRect(0, 0, 9, 9)},
        {BRect(0.5f, 1.25f, 2.5f, 3.99f), BRect(0, 1, 2, 3)},
        {BRect(-0.5f, -1.5f, -0.25f, 3.75f), BRect(-1, -2, -1, 3)},
        {BRect(-3, -3, -2, -2), BRect(-3, -3, -2, -2)},
        {BRect(-2.5f, 7, 2.5f, 7), BRect(-3, 7, 2, 7)},
        {BRect(-1e30f, 0, -1e29f, 1), BRect(-(1 << 29), 0, -(1 << 29), 1)},
    };
    for (const auto& c : cases) {
        BRegion region(c.rect);
        EXPECT_EQ(region.Frame(), c.pixels)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        EXPECT_EQ(region.Intersects(c.pixels), true);
    }
}

// Joining, intersecting and meeting single rectangles take shortcuts past pixman; on small
// coordinates, where rectangles often touch, share edges or lie inside each other, every
// result must still be pixman's own.
TEST(Region, RectangleShortcutsAgreeWithPixman) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(0, 6);
    // Left and top lie in 0 to 6 and the right and bottom edges add 0 to 6 more, so each rectangle
    // is valid and covers at least one pixel.
    auto rect = [&] {
        int left = coordinate(random), top = coordinate(random);
        return BRect(left, top, left + coordinate(random), top + coordinate(random));
    };
    // pixman's right and bottom are exclusive, the kit's are covered: BRect(2, 3, 4, 3) becomes
    // {2, 3, 5, 4}.
    auto box = [](const BRect& r) {
        return pixman_box32_t{int32(r.left), int32(r.top), int32(r.right) + 1, int32(r.bottom) + 1};
    };
    for (int round = 0; round < 20000; round++) {
        BRect a = rect(), b = rect();
        pixman_box32_t boxA = box(a), boxB = box(b);
        // These raw regions are released by hand at the end of the round. The checks between are
        // EXPECT, since a failing ASSERT would return before the fini calls.
        pixman_region32_t ra, rb, expected;
        pixman_region32_init_with_extents(&ra, &boxA);
        pixman_region32_init_with_extents(&rb, &boxB);
        pixman_region32_init(&expected);

        // Half the rounds join a rectangle, half a region of one.
        BRegion joined(a);
        if (round % 2 == 0)
            joined.Include(b);
        else
            joined.Include(BRegion(b));
        pixman_region32_union(&expected, &ra, &rb);
        EXPECT_TRUE(pixman_region32_equal(joined.PixmanRegion(), &expected)) << "join " << round;

        BRegion both(a);
        both.IntersectWith(BRegion(b));
        pixman_region32_intersect(&expected, &ra, &rb);
        EXPECT_EQ(both.IsEmpty(), !pixman_region32_not_empty(&expected)) << "meet " << round;
        // pixman_region32_equal compares extents as well, and two empty regions may keep different
        // ones, so for these agreeing that both are empty is enough.
        if (!both.IsEmpty()) {
            EXPECT_TRUE(pixman_region32_equal(both.PixmanRegion(), &expected)) << "meet " << round;
        }
        // By now expected holds the intersection, no longer the union, and serves as the reference
        // for the plain meeting test.
        EXPECT_EQ(BRegion(a).Intersects(b), pixman_region32_not_empty(&expected) != 0)
            << "intersects " << round;

        pixman_region32_fini(&ra);
        pixman_region32_fini(&rb);
        pixman_region32_fini(&expected);
    }
}

// Many rectangles are tested against one four edges at a time, moved by an offset first, as
// a broad test before exact region work: it must find every valid rectangle that shares a pixel
// with the area, fractional, infinite and not-a-number edges included, and none that stops more
// than 2 kSnap short of it. The test of edges alone takes any rectangle that covers pixels,
// one inverted within a pixel included.
TEST(Rect, ProbeFindsWhatIntersectsFinds) {
    // The values crowd around 0 and 1, where flooring, snapping and the sign of zero matter, with
    // 0.995 and 0.9999 at different distances below a whole number.
    const float edges[] = {-2,
                           -1,
                           -0.5f,
                           -0.0f,
                           0,
                           0.5f,
                           0.995f,
                           0.9999f,
                           1,
                           1.25f,
                           3,
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::quiet_NaN()};
    const BPoint offsets[] = {BPoint(0, 0), BPoint(0.5f, -0.25f), BPoint(-1.75f, 2)};
    const float margin = 2 * pixel::kSnap;
    std::mt19937 random(11);
    std::uniform_int_distribution<size_t> pick(0, std::size(edges) - 1);
    auto rect = [&] {
        return BRect(edges[pick(random)], edges[pick(random)], edges[pick(random)],
                     edges[pick(random)]);
    };
    for (int round = 0; round < 50000; round++) {
        BRect area = rect(), other = rect();
        BPoint offset = offsets[round % std::size(offsets)];
        // The reference moves the rectangle itself, while the probe is given the offset and then
        // asked about the rectangle unmoved.
        BRect moved = other.OffsetByCopy(offset);
        RectProbe probe(area, offset);
        bool meets = moved.Intersects(area);
        // The rectangle the right way round, widened by the margin.
        BRect around(
            std::min(moved.left, moved.right) - margin, std::min(moved.top, moved.bottom) - margin,
            std::max(moved.left, moved.right) + margin, std::max(moved.top, moved.bottom) + margin);
        // Two bounds enclose the probe's answer: it must say yes where the rectangles meet, and no
        // where even the widened one misses the area. In the narrow strip between, either answer
        // passes.
        bool near = around.Intersects(area);
        SCOPED_TRACE(::testing::Message()
                     << area.left << "," << area.top << "," << area.right << "," << area.bottom
                     << " / " << other.left << "," << other.top << "," << other.right << ","
                     << other.bottom << " + " << offset.x << "," << offset.y);
        if (moved.IsValid()) {
            ASSERT_TRUE(!meets || probe.Meets(other));
            ASSERT_TRUE(near || !probe.Meets(other));
        } else {
            // Meets must refuse a rectangle that is not valid, even one inverted within a single
            // pixel that Intersects would find.
            ASSERT_FALSE(probe.Meets(other));
        }
        // The edge test is only held to rectangles that cover pixels, so those that cover none are
        // skipped before it.
        if (BRegion(moved).IsEmpty())
            continue;
        ASSERT_TRUE(!meets || probe.MeetsEdgesOf(other));
        ASSERT_TRUE(near || !probe.MeetsEdgesOf(other));
    }
}
