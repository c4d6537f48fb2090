// Tests many rectangles against one, as BRect::Intersects does, with the one's part of the
// comparisons set up once: the update pass tests every child of a view, and the z-order
// engine every sibling below a moved view, a thousand in a crowded parent.
#pragma once

#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Rect.h"

class RectProbe {
public:
    explicit RectProbe(const BRect& area) {
#if defined(__SSE2__)
        // (right, bottom, -left, -top) of the area; not-a-number, which no comparison
        // passes, when the area is invalid.
        __m128 edges = _mm_loadu_ps(&area.left);
        bound_ = area.IsValid() ? _mm_xor_ps(_mm_shuffle_ps(edges, edges, _MM_SHUFFLE(1, 0, 3, 2)),
                                             FarEdgeSigns())
                                : _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
#else
        area_ = area;
#endif
    }

    // Whether `rect` and the area are both valid and share a pixel.
    bool Meets(const BRect& rect) const {
#if defined(__SSE2__)
        // Meeting is (left, top, -right, -bottom) <= the bound in every lane; being valid,
        // (left, top) <= (right, bottom), the other two lanes comparing an edge with itself.
        __m128 edges = _mm_loadu_ps(&rect.left);
        __m128 meet = _mm_cmple_ps(_mm_xor_ps(edges, FarEdgeSigns()), bound_);
        __m128 valid = _mm_cmple_ps(edges, _mm_movehl_ps(edges, edges));
        return _mm_movemask_ps(_mm_and_ps(meet, valid)) == 0xf;
#else
        return rect.Intersects(area_);
#endif
    }

    // Meets for a `rect` known to be valid or to lie outside every rectangle, as an inside-out
    // one with infinite edges does; it skips testing `rect` itself.
    bool MeetsEdgesOf(const BRect& rect) const {
#if defined(__SSE2__)
        __m128 edges = _mm_xor_ps(_mm_loadu_ps(&rect.left), FarEdgeSigns());
        return _mm_movemask_ps(_mm_cmple_ps(edges, bound_)) == 0xf;
#else
        return rect.Intersects(area_);
#endif
    }

private:
#if defined(__SSE2__)
    static __m128 FarEdgeSigns() {
        return _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, INT32_MIN, 0, 0));
    }
    __m128 bound_;
#else
    BRect area_;
#endif
};
