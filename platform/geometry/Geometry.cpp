/*
 * Prints points and rects to standard output, rounded to one decimal.
 */
#include <cstdio>

#include "Rect.h"

void BPoint::PrintToStream() const {
    std::printf("BPoint(x:%.1f, y:%.1f)\n", x, y);
}

void BRect::PrintToStream() const {
    std::printf("BRect(l:%.1f, t:%.1f, r:%.1f, b:%.1f)\n", left, top, right, bottom);
}
