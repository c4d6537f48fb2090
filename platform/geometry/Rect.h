// An axis-aligned rectangle of floats whose right and bottom edges belong to it, so a rect
// (0, 0, 9, 9) covers 10 x 10 pixels. It is invalid when right < left or bottom < top.
#pragma once

#include <algorithm>

#include "Point.h"

class BRect {
public:
    float left = 0;
    float top = 0;
    float right = -1;
    float bottom = -1;

    constexpr BRect() = default;
    constexpr BRect(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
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

    constexpr bool Intersects(const BRect& other) const {
        return IsValid() && other.IsValid() && left <= other.right && other.left <= right &&
               top <= other.bottom && other.top <= bottom;
    }
    constexpr bool Contains(BPoint point) const {
        return point.x >= left && point.x <= right && point.y >= top && point.y <= bottom;
    }
    constexpr bool Contains(const BRect& other) const {
        return IsValid() && other.IsValid() && other.left >= left && other.right <= right &&
               other.top >= top && other.bottom <= bottom;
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
    BRect& InsetBySelf(float dx, float dy) { return InsetBy(dx, dy); }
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
    BRect& OffsetBy(BPoint delta) { return OffsetBy(delta.x, delta.y); }
    BRect& OffsetBySelf(float dx, float dy) { return OffsetBy(dx, dy); }
    constexpr BRect OffsetByCopy(float dx, float dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr BRect OffsetByCopy(BPoint delta) const { return OffsetByCopy(delta.x, delta.y); }

    BRect& OffsetTo(float x, float y) { return OffsetBy(x - left, y - top); }
    BRect& OffsetTo(BPoint where) { return OffsetTo(where.x, where.y); }
    BRect& OffsetToSelf(float x, float y) { return OffsetTo(x, y); }
    constexpr BRect OffsetToCopy(float x, float y) const {
        return {x, y, x + right - left, y + bottom - top};
    }
    constexpr BRect OffsetToCopy(BPoint where) const { return OffsetToCopy(where.x, where.y); }

    void PrintToStream() const;
};
