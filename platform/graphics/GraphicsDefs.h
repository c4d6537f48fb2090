// Colours, colour spaces, drawing modes and patterns of the drawing layer.
#pragma once

#include "SupportDefs.h"

struct rgb_color {
    uint8 red;
    uint8 green;
    uint8 blue;
    uint8 alpha;

    rgb_color& set_to(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
        red = r;
        green = g;
        blue = b;
        alpha = a;
        return *this;
    }
};

inline bool operator==(const rgb_color& a, const rgb_color& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}
inline bool operator!=(const rgb_color& a, const rgb_color& b) {
    return !(a == b);
}

inline constexpr rgb_color make_color(uint8 red, uint8 green, uint8 blue, uint8 alpha = 255) {
    return rgb_color{red, green, blue, alpha};
}

// As a view colour it means "do not erase the background"; in bitmaps drawn with B_OP_OVER
// pixels of this colour are skipped.
inline constexpr rgb_color B_TRANSPARENT_COLOR = {0x77, 0x74, 0x77, 0x00};

enum color_space : uint32 {
    B_NO_COLOR_SPACE = 0,
    // Four bytes a pixel, blue, green, red, unused, in memory order.
    B_RGB32 = 0x0008,
    // Four bytes a pixel, blue, green, red, alpha (straight, not premultiplied).
    B_RGBA32 = 0x2008,
    // Three bytes a pixel, blue, green, red.
    B_RGB24 = 0x0003,
};

enum drawing_mode : uint32 {
    B_OP_COPY,
    B_OP_OVER,
    // Blends by the source's alpha channel.
    B_OP_ALPHA,
};

// An 8 x 8 bit pattern: a set bit draws the high colour, a clear one the low colour.
struct pattern {
    uint8 data[8];
};

inline constexpr pattern B_SOLID_HIGH = {{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}};
inline constexpr pattern B_SOLID_LOW = {{0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr pattern B_MIXED_COLORS = {{0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55, 0xaa, 0x55}};

inline bool operator==(const pattern& a, const pattern& b) {
    for (int i = 0; i < 8; i++) {
        if (a.data[i] != b.data[i])
            return false;
    }
    return true;
}
