// A point of two floats; pixel (x, y) covers [x, x+1) x [y, y+1).
#pragma once

#include "SupportDefs.h"

class BPoint {
public:
    float x = 0;
    float y = 0;

    constexpr BPoint() = default;
    constexpr BPoint(float initialX, float initialY) : x(initialX), y(initialY) {}

    void Set(float newX, float newY) {
        x = newX;
        y = newY;
    }

    constexpr BPoint operator+(const BPoint& other) const { return {x + other.x, y + other.y}; }
    constexpr BPoint operator-(const BPoint& other) const { return {x - other.x, y - other.y}; }
    constexpr BPoint operator-() const { return {-x, -y}; }
    BPoint& operator+=(const BPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    BPoint& operator-=(const BPoint& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // Compares the floats exactly, without the snapping of Pixel.h: 2.999 and 3 lie in the same
    // pixel but are unequal, and a point with a not-a-number coordinate is unequal even to itself.
    constexpr bool operator==(const BPoint& other) const = default;

    void PrintToStream() const;
};

// A compile-time constant, so initializers of static objects can use it in any order.
inline constexpr BPoint B_ORIGIN(0, 0);
