// Tests many rectangles against one, as BRect::Intersects does, with the one's part of the
// comparisons set up once: the update pass tests every child of a view, and the z-order
// engine every sibling below a moved view, a thousand in a crowded parent. It is the broad
// test before exact region work: it finds every rectangle that shares a pixel with the area,
// and may find one that stops up to 2 kSnap short of it (Pixel.h), so that the edges are
// compared as floats, without taking their pixels one by one. Only valid rectangles (right >=
// left, bottom >= top), as the rectangles of views are, are found.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Rect.h"

class RectProbe {
public:
    // `offset` is added to every rectangle tested, so that rectangles kept in a view's
    // coordinates are tested where they lie in the window's.
    explicit RectProbe(const BRect& area, BPoint offset = B_ORIGIN);

    // Whether `rect`, moved by the offset, is valid and may share a pixel with the area.
    bool Meets(const BRect& rect) const {
#if defined(__SSE2__)
        __m128 edges = _mm_add_ps(_mm_loadu_ps(&rect.left), offset);
        // Valid is (left, top) <= (right, bottom); the other two lanes compare an edge with
        // itself.
        __m128 valid = _mm_cmple_ps(edges, _mm_movehl_ps(edges, edges));
        return _mm_movemask_ps(_mm_and_ps(ReachMask(edges), valid)) == 0xf;
#else
        BRect moved = rect.OffsetByCopy(offset);
        return moved.IsValid() && Reaches(moved);
#endif
    }

    // Meets for a `rect` known to be valid or to lie outside every rectangle, as an inside-out
    // one with infinite edges does; it skips testing `rect` itself.
    bool MeetsEdgesOf(const BRect& rect) const {
#if defined(__SSE2__)
        return _mm_movemask_ps(ReachMask(_mm_add_ps(_mm_loadu_ps(&rect.left), offset))) == 0xf;
#else
        return Reaches(rect.OffsetByCopy(offset));
#endif
    }

private:
#if defined(__SSE2__)
    // Lanes set where the edges reach the area: (left, top, -right, -bottom) <= the bound.
    // Edges that are not a number reach nothing.
    __m128 ReachMask(__m128 edges) const {
        const __m128 farEdges = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, INT32_MIN, 0, 0));
        return _mm_cmple_ps(_mm_xor_ps(edges, farEdges), bound);
    }

    // The largest left or top still before the end of the area's last column or row, and the
    // negated smallest right or bottom that can reach its first; infinite where the area
    // reaches pixel::kLimit, the last pixel there is; not-a-number, which no comparison
    // passes, when the area covers no pixel.
    __m128 bound;
    __m128 offset;
#else
    bool Reaches(const BRect& moved) const {
        return moved.left <= far.x && moved.top <= far.y && moved.right >= near.x &&
               moved.bottom >= near.y;
    }

    // As above, not negated; near edges infinite and far ones minus infinite when the area
    // covers no pixel.
    BPoint near;
    BPoint far;
    BPoint offset;
#endif
};
