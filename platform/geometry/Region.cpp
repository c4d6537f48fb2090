/*
 * Keeps a set of pixels as a pixman region of half-open integer boxes; rects are turned into such
 * boxes on the way in and back into rects with inclusive edges on the way out. Changes by one box
 * first try plain arithmetic on a region that is a single rectangle, then the fixed storage of
 * box_cut, and fall back on pixman's general operations. The constructors all start from the
 * default one, because copying, swapping and resetting need a region that is already initialized.
 */
#include "Region.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "BoxCut.h"
#include "PixelBox.h"
#include "RegionCheck.h"

namespace {

// A box ends before x2 and y2 while a rect includes its right and bottom edges, so the box (0, 0,
// 10, 10) becomes the rect (0, 0, 9, 9).
BRect ToRect(const pixman_box32_t& box) {
    return BRect(box.x1, box.y1, box.x2 - 1, box.y2 - 1);
}

bool Covers(const pixman_box32_t& outer, const pixman_box32_t& inner) {
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 &&
           outer.y2 >= inner.y2;
}

// Whether two boxes together are one box, as one inside the other or two that share their
// columns or rows and touch are: a moved view's old and new place usually are.
bool FormOneBox(const pixman_box32_t& a, const pixman_box32_t& b) {
    bool sameColumns = a.x1 == b.x1 && a.x2 == b.x2;
    bool sameRows = a.y1 == b.y1 && a.y2 == b.y2;
    // The comparisons allow equality so that boxes that only touch count: (0, 0, 10, 5) and (0, 5,
    // 10, 9) form (0, 0, 10, 9), while a gap of one row between them would fail.
    return (sameColumns && a.y1 <= b.y2 && b.y1 <= a.y2) ||
           (sameRows && a.x1 <= b.x2 && b.x1 <= a.x2) || Covers(a, b) || Covers(b, a);
}

}  // namespace

BRegion::BRegion() {
    pixman_region32_init(&region);
}

BRegion::BRegion(const BRect& rect) : BRegion() {
    Set(rect);
}

BRegion::BRegion(const BRegion& other) : BRegion() {
    pixman_region32_copy(&region, &other.region);
}

// The swap in the assignment hands the empty region made here to the source, which stays valid to
// use and destroy.
BRegion::BRegion(BRegion&& other) noexcept : BRegion() {
    *this = std::move(other);
}

BRegion::~BRegion() {
    pixman_region32_fini(&region);
}

BRegion& BRegion::operator=(const BRegion& other) {
    if (this != &other)
        pixman_region32_copy(&region, &other.region);
    return *this;
}

BRegion& BRegion::operator=(BRegion&& other) noexcept {
    // A pixman region is its extents plus a pointer to heap or static rectangle data, never
    // into itself, so the two structs can simply trade places.
    std::swap(region, other.region);
    return *this;
}

// True when the cut is finished, even if it missed the rectangle; false leaves the region
// untouched, so the caller can cut it another way.
bool BRegion::ExcludeFromSingleBox(const pixman_box32_t& cut) {
    // One rectangle cut by one that spans it across leaves one rectangle, or none: the usual
    // case of a view's area losing a child or sibling that covers one side of it.
    if (pixman_region32_n_rects(&region) != 1)
        return false;
    pixman_box32_t remaining = *pixman_region32_extents(&region);
    if (cut.x2 <= remaining.x1 || cut.x1 >= remaining.x2 || cut.y2 <= remaining.y1 ||
        cut.y1 >= remaining.y2)
        return true;
    bool spansRows = cut.y1 <= remaining.y1 && cut.y2 >= remaining.y2;
    bool spansColumns = cut.x1 <= remaining.x1 && cut.x2 >= remaining.x2;
    // A spanning cut that also reaches one edge moves that edge: (0, 0, 10, 10) cut by (0, 0, 4,
    // 10) keeps (4, 0, 10, 10). A cut through the middle or out of a corner leaves more than one
    // rectangle and ends in the false below.
    if (spansRows && cut.x1 <= remaining.x1)
        remaining.x1 = cut.x2;
    else if (spansRows && cut.x2 >= remaining.x2)
        remaining.x2 = cut.x1;
    else if (spansColumns && cut.y1 <= remaining.y1)
        remaining.y1 = cut.y2;
    else if (spansColumns && cut.y2 >= remaining.y2)
        remaining.y2 = cut.y1;
    else
        return false;
    // A cut over the whole rectangle puts x1 at or past the old x2, which is no box to reset to.
    if (remaining.x1 < remaining.x2 && remaining.y1 < remaining.y2)
        pixman_region32_reset(&region, &remaining);
    else
        pixman_region32_clear(&region);
    return true;
}

bool BRegion::operator==(const BRegion& other) const {
    // pixman keeps the extents an empty region was cleared or moved with; they say nothing.
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty();
    return pixman_region32_equal(&region, &other.region);
}

void BRegion::Set(const BRect& rect) {
    pixman_box32_t box;
    if (pixel::BoxOf(rect, box))
        pixman_region32_reset(&region, &box);
    else
        pixman_region32_clear(&region);
    kit_checks::CheckRegion(region);
}

void BRegion::MakeEmpty() {
    pixman_region32_clear(&region);
}

void BRegion::Include(const BRect& rect) {
    pixman_box32_t box;
    if (pixel::BoxOf(rect, box))
        IncludeBox(box);
    kit_checks::CheckRegion(region);
}

void BRegion::Include(const BRegion& givenRegion) {
    if (const pixman_box32_t* box = givenRegion.SingleBox())
        IncludeBox(*box);
    else
        pixman_region32_union(&region, &region, &givenRegion.region);
    kit_checks::CheckRegion(region);
}

void BRegion::IncludeBox(const pixman_box32_t& box) {
    const pixman_box32_t* single = SingleBox();
    // An empty region, or one the new box swallows, simply becomes that box.
    if (IsEmpty() || (single != nullptr && Covers(box, *single))) {
        pixman_region32_reset(&region, &box);
        return;
    }
    if (single != nullptr && FormOneBox(*single, box)) {
        // The bounding box equals the union only because FormOneBox held; for other pairs it would
        // add pixels that neither box has.
        pixman_box32_t both = {std::min(single->x1, box.x1), std::min(single->y1, box.y1),
                               std::max(single->x2, box.x2), std::max(single->y2, box.y2)};
        pixman_region32_reset(&region, &both);
        return;
    }
    pixman_region32_union_rect(&region, &region, box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
}

void BRegion::Exclude(const BRect& rect) {
    pixman_box32_t box;
    if (!pixel::BoxOf(rect, box))
        return;
    // The order matters: each attempt that returns false has left the region as it was, so the
    // next one starts from the full original.
    if (!ExcludeFromSingleBox(box) && !box_cut::Subtract(region, box)) {
        pixman_region32_t cut;
        pixman_region32_init_with_extents(&cut, &box);
        pixman_region32_subtract(&region, &region, &cut);
        pixman_region32_fini(&cut);
    }
    kit_checks::CheckRegion(region);
}

void BRegion::Exclude(const BRegion& givenRegion) {
    pixman_region32_subtract(&region, &region, &givenRegion.region);
    kit_checks::CheckRegion(region);
}

void BRegion::IntersectWith(const BRect& rect) {
    pixman_box32_t box;
    // Nothing is common with a rect that covers no pixels, so the region is emptied, whereas
    // Include and Exclude ignore such a rect.
    if (!pixel::BoxOf(rect, box)) {
        MakeEmpty();
        return;
    }
    IntersectWithBox(box);
}

void BRegion::IntersectWith(const BRegion& givenRegion) {
    const pixman_box32_t* own = SingleBox();
    const pixman_box32_t* other = givenRegion.SingleBox();
    if (other != nullptr) {
        IntersectWithBox(*other);
        return;
    }
    // A copy: the cut writes the result over this region's extents.
    pixman_box32_t ownBox = own != nullptr ? *own : pixman_box32_t{};
    // Intersecting is symmetric, so when only this region is a single box, that box cuts the other
    // region and the result lands here. Two regions of several rectangles go to pixman.
    if (own == nullptr || !box_cut::Intersect(givenRegion.region, ownBox, region))
        pixman_region32_intersect(&region, &region, &givenRegion.region);
    kit_checks::CheckRegion(region);
}

void BRegion::IntersectWithBox(const pixman_box32_t& box) {
    const pixman_box32_t* own = SingleBox();
    if (own == nullptr) {
        // The region can be both source and result, since box_cut gathers the bands in its own
        // storage and replaces the region only at the end; on false it is still whole for pixman.
        if (!box_cut::Intersect(region, box, region))
            pixman_region32_intersect_rect(&region, &region, box.x1, box.y1, box.x2 - box.x1,
                                           box.y2 - box.y1);
    } else {
        pixman_box32_t both = {std::max(own->x1, box.x1), std::max(own->y1, box.y1),
                               std::min(own->x2, box.x2), std::min(own->y2, box.y2)};
        // Boxes that only touch share no pixel: columns 0 to 10 and 10 to 20 give x1 = x2 = 10,
        // and the region is cleared.
        if (both.x1 < both.x2 && both.y1 < both.y2)
            pixman_region32_reset(&region, &both);
        else
            pixman_region32_clear(&region);
    }
    kit_checks::CheckRegion(region);
}

void BRegion::OffsetBy(int32 dx, int32 dy) {
    pixman_region32_translate(&region, dx, dy);
    kit_checks::CheckRegion(region);
}

bool BRegion::Contains(BPoint point) const {
    // The point is floored by the same rule as rect edges, so x = 9.999 is looked up in column 10.
    return pixman_region32_contains_point(&region, pixel::Of(point.x), pixel::Of(point.y), nullptr);
}

bool BRegion::Intersects(const BRect& rect) const {
    pixman_box32_t box;
    if (!pixel::BoxOf(rect, box) || IsEmpty())
        return false;
    const pixman_box32_t& extents = *pixman_region32_extents(&region);
    if (box.x1 >= extents.x2 || extents.x1 >= box.x2 || box.y1 >= extents.y2 ||
        extents.y1 >= box.y2)
        return false;
    // With one rectangle the extents are the region, so the overlap found above is the answer.
    // With more, the rect may lie in a hole between them, and a partial overlap counts as meeting.
    return CountRects() == 1 ||
           pixman_region32_contains_rectangle(&region, &box) != PIXMAN_REGION_OUT;
}

BRect BRegion::Frame() const {
    // An empty region's extents can be left over from a move, so the default invalid rect is
    // returned instead.
    if (IsEmpty())
        return BRect();
    return ToRect(*pixman_region32_extents(&region));
}

BRect BRegion::RectAt(int32 index) const {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    // An index out of range gives the invalid rect (0, 0, -1, -1), not an error.
    if (index < 0 || index >= count)
        return BRect();
    return ToRect(boxes[index]);
}

void BRegion::PrintToStream() const {
    BRect frame = Frame();
    std::printf("BRegion(frame: l:%.0f t:%.0f r:%.0f b:%.0f, %d rects)\n", frame.left, frame.top,
                frame.right, frame.bottom, CountRects());
    for (int32 i = 0; i < CountRects(); i++) {
        BRect r = RectAt(i);
        std::printf("  (l:%.0f t:%.0f r:%.0f b:%.0f)\n", r.left, r.top, r.right, r.bottom);
    }
}
