// An axis-aligned rectangle of floats whose right and bottom edges belong to it, so a rect
// (0, 0, 9, 9) covers 10 x 10 pixels. It is invalid when right < left or bottom < top.
// Intersects and Contains compare the pixels the rects cover (the rule of Pixel.h), not their
// floats, so that they agree with what regions, drawing and hit-testing make of the same
// rects: (0, 0, 9.5, 9) and (9.7, 0, 20, 9) meet in column 9. Like the rule, they mean pixels
// only in the window's or the screen's coordinates, which lie whole pixels apart.
#pragma once

#include <algorithm>

#include "Pixel.h"
#include "Point.h"

class BRect {
public:
    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;

    constexpr BRect() = default;
    constexpr BRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr BRect(BPoint leftTop, BPoint rightBottom)
        : left(leftTop.x), top(leftTop.y), right(rightBottom.x), bottom(rightBottom.y) {}

    void Set(float l, float t, float r, float b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }

    constexpr bool IsValid() const { return left <= right && top <= bottom; }
    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr int32 IntegerWidth() const { return static_cast<int32>(right - left); }
    constexpr int32 IntegerHeight() const { return static_cast<int32>(bottom - top); }

    constexpr BPoint LeftTop() const { return {left, top}; }
    constexpr BPoint RightBottom() const { return {right, bottom}; }
    constexpr BPoint LeftBottom() const { return {left, bottom}; }
    constexpr BPoint RightTop() const { return {right, top}; }

    // The pixels this rect covers (the rule of Pixel.h): columns pixels[0] to pixels[2] and
    // rows pixels[1] to pixels[3], edges included; false when it covers none. A rect whose
    // right edge lies left of its left edge within one pixel still covers that pixel, as the
    // common part of two rects that share a column only partly does; a not-a-number edge
    // covers nothing.
    bool PixelEdges(int32 (&pixels)[4]) const {
#if defined(__SSE2__)
        static_assert(sizeof(BRect) == 4 * sizeof(float));
        __m128 edges = _mm_loadu_ps(&left);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), pixel::OfFour(edges));
        if (_mm_movemask_ps(_mm_cmpunord_ps(edges, edges)) != 0)
            return false;
#else
        if (left != left || top != top || right != right || bottom != bottom)
            return false;
        pixel::OfEach({left, top, right, bottom}, pixels);
#endif
        return pixels[0] <= pixels[2] && pixels[1] <= pixels[3];
    }

    // Whether the two share a pixel.
    bool Intersects(const BRect& other) const {
        int32 a[4], b[4];
        return PixelEdges(a) && other.PixelEdges(b) &&
               std::max(a[0], b[0]) <= std::min(a[2], b[2]) &&
               std::max(a[1], b[1]) <= std::min(a[3], b[3]);
    }
    // Whether the pixel `point` lies in is one this rect covers.
    bool Contains(BPoint point) const {
        int32 a[4];
        if (point.x != point.x || point.y != point.y || !PixelEdges(a))
            return false;
        int32 x = pixel::Of(point.x), y = pixel::Of(point.y);
        return a[0] <= x && x <= a[2] && a[1] <= y && y <= a[3];
    }
    // Whether `other` covers pixels, all of them covered by this rect.
    bool Contains(const BRect& other) const {
        int32 a[4], b[4];
        return PixelEdges(a) && other.PixelEdges(b) && a[0] <= b[0] && b[2] <= a[2] &&
               a[1] <= b[1] && b[3] <= a[3];
    }

    // The smallest rectangle holding both.
    constexpr BRect operator|(const BRect& other) const {
        return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
    }
    // The common part; invalid when the two do not meet.
    constexpr BRect operator&(const BRect& other) const {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
    constexpr bool operator==(const BRect& other) const = default;

    BRect& InsetBy(float dx, float dy) {
        left += dx;
        top += dy;
        right -= dx;
        bottom -= dy;
        return *this;
    }
    BRect& InsetBySelf(float dx, float dy) {
        return InsetBy(dx, dy);
    }
    constexpr BRect InsetByCopy(float dx, float dy) const {
        return {left + dx, top + dy, right - dx, bottom - dy};
    }

    BRect& OffsetBy(float dx, float dy) {
        left += dx;
        top += dy;
        right += dx;
        bottom += dy;
        return *this;
    }
    BRect& OffsetBy(BPoint delta) {
        return OffsetBy(delta.x, delta.y);
    }
    BRect& OffsetBySelf(float dx, float dy) {
        return OffsetBy(dx, dy);
    }
    constexpr BRect OffsetByCopy(float dx, float dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr BRect OffsetByCopy(BPoint delta) const {
        return OffsetByCopy(delta.x, delta.y);
    }

    BRect& OffsetTo(float x, float y) {
        return OffsetBy(x - left, y - top);
    }
    BRect& OffsetTo(BPoint where) {
        return OffsetTo(where.x, where.y);
    }
    BRect& OffsetToSelf(float x, float y) {
        return OffsetTo(x, y);
    }
    constexpr BRect OffsetToCopy(float x, float y) const {
        return {x, y, x + right - left, y + bottom - top};
    }
    constexpr BRect OffsetToCopy(BPoint where) const {
        return OffsetToCopy(where.x, where.y);
    }

    void PrintToStream() const;
};
