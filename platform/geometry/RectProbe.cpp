#include "RectProbe.h"

#include <bit>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Whole numbers of this size or less are floats; pixels nearly always are.
constexpr int32 kExact = 1 << 24;
// How far short of the area a near edge may stop and still be let through: an edge lies in
// a pixel once snapped, less than kSnap below it.
constexpr float kNearMargin = 2 * pixel::kSnap;

// The next float below `value`, which is finite and not zero; by its bits.
float Below(float value) {
    uint32 bits = std::bit_cast<uint32>(value);
    return std::bit_cast<float>(value > 0 ? bits - 1 : bits + 1);
}

// The largest float below pixel + 1: no edge beyond it lies in `pixel` or before, since
// snapping only moves an edge up. Far out, where floats are spaced more widely, the nearest
// float to pixel + 1 may lie on either side; at the limit every float lies in the last pixel.
float LastBefore(int32 pixel) {
    if (pixel >= pixel::kLimit)
        return kInfinity;
    if (pixel == -1)
        return -std::numeric_limits<float>::denorm_min();
    if (pixel > -kExact && pixel < kExact)
        return Below(float(pixel + 1));
    double next = double(pixel) + 1;
    float value = float(next);
    return double(value) >= next ? Below(value) : value;
}

// A float no larger than any edge that lies in `pixel` or beyond once snapped.
float FirstFrom(int32 pixel) {
    if (pixel <= -pixel::kLimit)
        return -kInfinity;
    float value = float(pixel);
    if (double(value) > double(pixel))
        value = Below(value);
    return value - kNearMargin;
}

}  // namespace

#if defined(__SSE2__)

RectProbe::RectProbe(const BRect& area, BPoint givenOffset) {
    offset = _mm_set_ps(givenOffset.y, givenOffset.x, givenOffset.y, givenOffset.x);
    int32 edges[4];
    if (!area.PixelEdges(edges)) {
        bound = _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
        return;
    }
    // (right + 1, bottom + 1, left, top): where the pixels past the area begin, and its first.
    __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(edges));
    __m128i bounds = _mm_add_epi32(_mm_shuffle_epi32(pixels, _MM_SHUFFLE(1, 0, 3, 2)),
                                   _mm_set_epi32(0, 0, 1, 1));
    const __m128i exact = _mm_set1_epi32(kExact);
    __m128i far = _mm_or_si128(_mm_cmpgt_epi32(bounds, exact),
                               _mm_cmplt_epi32(bounds, _mm_sub_epi32(_mm_setzero_si128(), exact)));
    if (_mm_movemask_epi8(far) != 0) {
        bound = _mm_set_ps(-FirstFrom(edges[1]), -FirstFrom(edges[0]), LastBefore(edges[3]),
                           LastBefore(edges[2]));
        return;
    }
    // The usual area, whose pixels are floats as they are: an edge at the first pixel past it
    // is let through, as one up to the margin before its first pixel is.
    __m128 values = _mm_cvtepi32_ps(bounds);
    __m128 near = _mm_sub_ps(_mm_setzero_ps(), _mm_sub_ps(values, _mm_set1_ps(kNearMargin)));
    const __m128 farLanes = _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, -1));
    bound = _mm_or_ps(_mm_and_ps(farLanes, values), _mm_andnot_ps(farLanes, near));
}

#else

RectProbe::RectProbe(const BRect& area, BPoint offset) : offset(offset) {
    int32 pixels[4];
    if (!area.PixelEdges(pixels)) {
        near = BPoint(kInfinity, kInfinity);
        far = BPoint(-kInfinity, -kInfinity);
        return;
    }
    near = BPoint(FirstFrom(pixels[0]), FirstFrom(pixels[1]));
    far = BPoint(LastBefore(pixels[2]), LastBefore(pixels[3]));
}

#endif
