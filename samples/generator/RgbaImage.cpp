/*
 * Creates, fills, tests and turns pictures held as one vector of rows. FillRect clips to the
 * picture, while Set and At index unchecked, so other callers must stay inside.
 */
#include "RgbaImage.h"

#include <algorithm>

RgbaImage::RgbaImage(int32 width, int32 height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

void RgbaImage::FillRect(int32 left, int32 top, int32 width, int32 height, Rgba color) {
    for (int32 y = std::max(top, 0); y < std::min(top + height, height_); y++) {
        for (int32 x = std::max(left, 0); x < std::min(left + width, width_); x++)
            Set(x, y, color);
    }
}

bool RgbaImage::IsOpaque() const {
    return std::all_of(pixels_.begin(), pixels_.end(),
                       [](const Rgba& pixel) { return pixel.alpha == 255; });
}

// Width and height swap. The top left pixel of a 3 by 2 picture, (0, 0), lands at (0, 2), the
// bottom left.
RgbaImage RgbaImage::TurnedCounterClockwise() const {
    RgbaImage turned(height_, width_);
    for (int32 y = 0; y < height_; y++) {
        for (int32 x = 0; x < width_; x++)
            turned.Set(y, width_ - 1 - x, At(x, y));
    }
    return turned;
}
