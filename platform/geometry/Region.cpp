#include "Region.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

// The pixels a rect covers: floor both edges, then the right and bottom edges are inside.
// Coordinates are clamped so that absurd rectangles cannot overflow pixman's int32 boxes.
int32 ToPixel(float value) {
    constexpr float kLimit = 1 << 29;
    value = std::clamp(value, -kLimit, kLimit);
    // Flooring by hand: without SSE4.1, std::floor is a library call, and this runs for
    // every rectangle of every region operation.
    int32 pixel = static_cast<int32>(value);
    return value < static_cast<float>(pixel) ? pixel - 1 : pixel;
}

bool ToBox(const BRect& rect, pixman_box32_t& box) {
    if (!rect.IsValid())
        return false;
    box.x1 = ToPixel(rect.left);
    box.y1 = ToPixel(rect.top);
    box.x2 = ToPixel(rect.right) + 1;
    box.y2 = ToPixel(rect.bottom) + 1;
    return box.x1 < box.x2 && box.y1 < box.y2;
}

BRect ToRect(const pixman_box32_t& box) {
    return BRect(box.x1, box.y1, box.x2 - 1, box.y2 - 1);
}

}  // namespace

BRegion::BRegion() {
    pixman_region32_init(&region_);
}

BRegion::BRegion(const BRect& rect) : BRegion() {
    Set(rect);
}

BRegion::BRegion(const BRegion& other) : BRegion() {
    pixman_region32_copy(&region_, &other.region_);
}

BRegion::BRegion(BRegion&& other) noexcept : BRegion() {
    *this = std::move(other);
}

BRegion::~BRegion() {
    pixman_region32_fini(&region_);
}

BRegion& BRegion::operator=(const BRegion& other) {
    if (this != &other)
        pixman_region32_copy(&region_, &other.region_);
    return *this;
}

BRegion& BRegion::operator=(BRegion&& other) noexcept {
    // A pixman region is its extents plus a pointer to heap or static rectangle data, never
    // into itself, so the two structs can simply trade places.
    std::swap(region_, other.region_);
    return *this;
}

bool BRegion::ExcludeFromSingleBox(const pixman_box32_t& cut) {
    // One rectangle cut by one that spans it across leaves one rectangle, or none: the usual
    // case of a view's area losing a child or sibling that covers one side of it.
    if (pixman_region32_n_rects(&region_) != 1)
        return false;
    pixman_box32_t remaining = *pixman_region32_extents(&region_);
    if (cut.x2 <= remaining.x1 || cut.x1 >= remaining.x2 || cut.y2 <= remaining.y1 ||
        cut.y1 >= remaining.y2)
        return true;
    bool spansRows = cut.y1 <= remaining.y1 && cut.y2 >= remaining.y2;
    bool spansColumns = cut.x1 <= remaining.x1 && cut.x2 >= remaining.x2;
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
    if (remaining.x1 < remaining.x2 && remaining.y1 < remaining.y2)
        pixman_region32_reset(&region_, &remaining);
    else
        pixman_region32_clear(&region_);
    return true;
}

bool BRegion::operator==(const BRegion& other) const {
    // pixman keeps the extents an empty region was cleared or moved with; they say nothing.
    if (IsEmpty() || other.IsEmpty())
        return IsEmpty() == other.IsEmpty();
    return pixman_region32_equal(&region_, &other.region_);
}

void BRegion::Set(const BRect& rect) {
    pixman_box32_t box;
    if (ToBox(rect, box))
        pixman_region32_reset(&region_, &box);
    else
        pixman_region32_clear(&region_);
}

void BRegion::MakeEmpty() {
    pixman_region32_clear(&region_);
}

void BRegion::Include(const BRect& rect) {
    pixman_box32_t box;
    if (ToBox(rect, box))
        pixman_region32_union_rect(&region_, &region_, box.x1, box.y1, box.x2 - box.x1,
                                   box.y2 - box.y1);
}

void BRegion::Include(const BRegion& region) {
    pixman_region32_union(&region_, &region_, &region.region_);
}

void BRegion::Exclude(const BRect& rect) {
    pixman_box32_t box;
    if (!ToBox(rect, box))
        return;
    if (ExcludeFromSingleBox(box))
        return;
    pixman_region32_t cut;
    pixman_region32_init_with_extents(&cut, &box);
    pixman_region32_subtract(&region_, &region_, &cut);
    pixman_region32_fini(&cut);
}

void BRegion::Exclude(const BRegion& region) {
    pixman_region32_subtract(&region_, &region_, &region.region_);
}

void BRegion::IntersectWith(const BRect& rect) {
    pixman_box32_t box;
    if (!ToBox(rect, box)) {
        MakeEmpty();
        return;
    }
    pixman_region32_intersect_rect(&region_, &region_, box.x1, box.y1, box.x2 - box.x1,
                                   box.y2 - box.y1);
}

void BRegion::IntersectWith(const BRegion& region) {
    pixman_region32_intersect(&region_, &region_, &region.region_);
}

void BRegion::OffsetBy(int32 dx, int32 dy) {
    pixman_region32_translate(&region_, dx, dy);
}

bool BRegion::Contains(BPoint point) const {
    return pixman_region32_contains_point(&region_, ToPixel(point.x), ToPixel(point.y), nullptr);
}

bool BRegion::Intersects(const BRect& rect) const {
    pixman_box32_t box;
    if (!ToBox(rect, box))
        return false;
    return pixman_region32_contains_rectangle(&region_, &box) != PIXMAN_REGION_OUT;
}

bool BRegion::IsEmpty() const {
    return !pixman_region32_not_empty(&region_);
}

BRect BRegion::Frame() const {
    if (IsEmpty())
        return BRect();
    return ToRect(*pixman_region32_extents(&region_));
}

int32 BRegion::CountRects() const {
    return pixman_region32_n_rects(&region_);
}

BRect BRegion::RectAt(int32 index) const {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region_, &count);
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
