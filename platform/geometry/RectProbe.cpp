#include "RectProbe.h"

#include <algorithm>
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

RectProbe::RectProbe(const BRect& area, BPoint offset) {
    offset_ = _mm_set_ps(offset.y, offset.x, offset.y, offset.x);
    int32 pixels[4];
    if (!area.PixelEdges(pixels)) {
        bound_ = _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
        return;
    }
    const auto [left, top, right, bottom] = pixels;
    if (std::max({right, bottom, -left, -top}) >= kExact - 1) {
        bound_ =
            _mm_set_ps(-FirstFrom(top), -FirstFrom(left), LastBefore(bottom), LastBefore(right));
        return;
    }
    // The usual area, whose pixels are floats as they are. The far bounds are the floats
    // below the pixels past it, taken by their bits: one less for a positive float, one more
    // for a negative one, and -0's neighbour below zero.
    __m128 next = _mm_cvtepi32_ps(_mm_set_epi32(top, left, bottom + 1, right + 1));
    __m128i bits = _mm_castps_si128(next);
    __m128i step =
        _mm_or_si128(_mm_castps_si128(_mm_cmplt_ps(next, _mm_setzero_ps())), _mm_set1_epi32(1));
    __m128i zero = _mm_castps_si128(_mm_cmpeq_ps(next, _mm_setzero_ps()));
    __m128i below = _mm_or_si128(_mm_andnot_si128(zero, _mm_sub_epi32(bits, step)),
                                 _mm_and_si128(zero, _mm_set1_epi32(int32(0x80000001u))));
    // The near bounds: the first pixel less the margin, negated.
    __m128 near = _mm_sub_ps(_mm_setzero_ps(), _mm_sub_ps(next, _mm_set1_ps(kNearMargin)));
    const __m128 farLanes = _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, -1));
    bound_ =
        _mm_or_ps(_mm_and_ps(farLanes, _mm_castsi128_ps(below)), _mm_andnot_ps(farLanes, near));
}

#else

RectProbe::RectProbe(const BRect& area, BPoint offset) : offset_(offset) {
    int32 pixels[4];
    if (!area.PixelEdges(pixels)) {
        near_ = BPoint(kInfinity, kInfinity);
        far_ = BPoint(-kInfinity, -kInfinity);
        return;
    }
    near_ = BPoint(FirstFrom(pixels[0]), FirstFrom(pixels[1]));
    far_ = BPoint(LastBefore(pixels[2]), LastBefore(pixels[3]));
}

#endif
