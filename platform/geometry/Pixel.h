// The kit's one rule from coordinates to pixels. Pixel (x, y) covers [x, x+1) x [y, y+1),
// so a coordinate lies in the pixel floor(coordinate), and a rect, whose right and bottom
// edges belong to it, covers the pixels floor(left)..floor(right) x floor(top)..floor(bottom).
// Coordinates are converted in floats all the way to the window's coordinates (the screen's
// lie whole pixels away) and floored once there; regions, drawing, clipping and hit-testing
// all go through these functions.
//
// A coordinate less than kSnap below a whole number counts as that number. One edge reaches
// the rule through different sums of floats (a view's frame plus its parent's origin, its
// bounds converted to the screen, tiles placed by repeated addition), and those sums land a
// few units in the last place on either side of the whole number they stand for; floored
// exactly they would put the same edge into two pixels.
#pragma once

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "SupportDefs.h"

namespace pixel {

inline constexpr float kSnap = 1.0f / 256;
// Pixels lie within plus or minus this, so that pixel arithmetic cannot overflow int32.
inline constexpr int32 kLimit = 1 << 29;

// The pixel a coordinate lies in, as a float: exact for every finite value; infinities and
// not-a-number come back as they are. By hand, because without SSE4.1 std::floor is a call.
constexpr float Floor(float coordinate) {
    float shifted = coordinate + kSnap;
    // From 2^23 on every float is a whole number.
    if (!(shifted > -0x1p23f && shifted < 0x1p23f))
        return shifted;
    float truncated = static_cast<float>(static_cast<int32>(shifted));
    return truncated > shifted ? truncated - 1 : truncated;
}

// The pixel a coordinate lies in, clamped to plus or minus kLimit; not-a-number gives -kLimit.
constexpr int32 Of(float coordinate) {
    float floored = Floor(coordinate);
    if (!(floored >= -kLimit))
        return -kLimit;
    return floored > kLimit ? kLimit : static_cast<int32>(floored);
}

#if defined(__SSE2__)
// Of for four coordinates at once, giving the same pixels; the hot paths turn all four edges
// of a rectangle into pixels with it.
inline __m128i OfFour(__m128 coordinates) {
    const __m128 limit = _mm_set1_ps(float(kLimit));
    __m128 shifted = _mm_add_ps(coordinates, _mm_set1_ps(kSnap));
    // max takes its second operand for not-a-number, as Of gives -kLimit.
    shifted = _mm_min_ps(_mm_max_ps(shifted, _mm_sub_ps(_mm_setzero_ps(), limit)), limit);
    __m128i truncated = _mm_cvttps_epi32(shifted);
    // Truncation rounds negative fractions up; a lane that came out above its value is one
    // too high (the comparison's all-ones mask is -1).
    return _mm_add_epi32(truncated,
                         _mm_castps_si128(_mm_cmplt_ps(shifted, _mm_cvtepi32_ps(truncated))));
}
#endif

// Of for each of four coordinates.
inline void OfEach(const float (&coordinates)[4], int32 (&pixels)[4]) {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), OfFour(_mm_loadu_ps(coordinates)));
#else
    for (int i = 0; i < 4; i++)
        pixels[i] = Of(coordinates[i]);
#endif
}

}  // namespace pixel
