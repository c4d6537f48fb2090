// A picture in memory as 8-bit red, green, blue and alpha, rows packed: what the image
// writers encode.
#pragma once

#include <vector>

#include "SupportDefs.h"

struct Rgba {
    uint8 red = 0;
    uint8 green = 0;
    uint8 blue = 0;
    uint8 alpha = 255;
};

class RgbaImage {
public:
    RgbaImage(int32 width, int32 height, Rgba fill = Rgba());

    int32 Width() const { return width_; }
    int32 Height() const { return height_; }
    Rgba At(int32 x, int32 y) const { return pixels_[Index(x, y)]; }
    void Set(int32 x, int32 y, Rgba color) { pixels_[Index(x, y)] = color; }
    void FillRect(int32 left, int32 top, int32 width, int32 height, Rgba color);

    bool IsOpaque() const;
    // The four bytes of each pixel in a row-packed buffer.
    const uint8* Bytes() const { return reinterpret_cast<const uint8*>(pixels_.data()); }
    // The same picture turned 90° counter-clockwise.
    RgbaImage TurnedCounterClockwise() const;

private:
    size_t Index(int32 x, int32 y) const { return size_t(y) * size_t(width_) + size_t(x); }

    int32 width_;
    int32 height_;
    std::vector<Rgba> pixels_;
};

static_assert(sizeof(Rgba) == 4);
