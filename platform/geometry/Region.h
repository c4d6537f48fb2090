// A set of pixels as a union of non-overlapping rectangles, over pixman's region algebra.
// Coordinates are whole pixels: a BRect given to a region stands for the pixels it covers (the
// rule of Pixel.h), and every rectangle a region hands back has integral edges and includes
// its right and bottom edges. A region moves between coordinate systems by whole pixels: the
// BView conversions move it by the pixel in which the view's origin lies.
#pragma once

#include <pixman.h>

#include "Rect.h"

class BRegion {
public:
    BRegion();
    explicit BRegion(const BRect& rect);
    BRegion(const BRegion& other);
    BRegion(BRegion&& other) noexcept;
    ~BRegion();

    BRegion& operator=(const BRegion& other);
    BRegion& operator=(BRegion&& other) noexcept;
    bool operator==(const BRegion& other) const;

    void Set(const BRect& rect);
    void MakeEmpty();

    void Include(const BRect& rect);
    void Include(const BRegion& region);
    void Exclude(const BRect& rect);
    void Exclude(const BRegion& region);
    void IntersectWith(const BRect& rect);
    void IntersectWith(const BRegion& region);
    void OffsetBy(int32 dx, int32 dy);

    bool Contains(BPoint point) const;
    bool Intersects(const BRect& rect) const;
    bool IsEmpty() const { return !pixman_region32_not_empty(&region); }

    // The bounding box; invalid when the region is empty.
    BRect Frame() const;
    int32 CountRects() const { return pixman_region32_n_rects(&region); }
    // The rectangles in y-x banded order; an invalid rect for an index out of range.
    BRect RectAt(int32 index) const;

    void PrintToStream() const;

    // The one rectangle the region is, in pixman's terms, or null when it is empty or has
    // more; lets hot paths use rectangle arithmetic in place of pixman's region operations.
    const pixman_box32_t* SingleBox() const {
        return CountRects() == 1 ? pixman_region32_extents(&region) : nullptr;
    }

    // For the drawing layer, which clips pixman operations with it.
    const pixman_region32_t* PixmanRegion() const { return &region; }
    pixman_region32_t* PixmanRegion() { return &region; }

private:
    // Exclude for the cases where the result is a single rectangle or the region itself;
    // false when pixman must do it.
    bool ExcludeFromSingleBox(const pixman_box32_t& cut);
    void IncludeBox(const pixman_box32_t& box);
    void IntersectWithBox(const pixman_box32_t& box);

    pixman_region32_t region;
};
