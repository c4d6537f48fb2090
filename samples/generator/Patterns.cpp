/*
 * Computes five pictures pixel by pixel from formulas. The scenes turn each position into
 * fractions of the size, u across and v down from the top, then paint back to front: each later
 * test that holds replaces or tints the colour so far, so the order of the tests decides what
 * hides what. Colours stay floating point until Channel rounds them to bytes. The three landscapes
 * end in WithGrain; the rings and bubbles go without grain.
 */
#include "Patterns.h"

#include <algorithm>
#include <cmath>

namespace {

// Channels on the 0 to 255 scale, kept as floats so that repeated blends lose nothing to rounding.
struct Colour {
    float r, g, b;
};

// Callers rely on the clamp: MountainLake passes (v - 0.3) * 3, which is negative near the top and
// must give plain rock there.
Colour Mix(Colour a, Colour b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Grain can push a channel out of range; without the clamp 258 would wrap to 2.
uint8 Channel(float value) {
    return uint8(std::clamp(std::lround(value), 0L, 255L));
}

// A cheap hash of a pixel position: film grain without a random generator's state.
float Grain(int32 x, int32 y, uint32 seed) {
    // The casts come before the products so that overflow wraps, as it is defined to do for
    // unsigned numbers but not for int32.
    uint32 h = uint32(x) * 374761393u + uint32(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits become a value from -0.5 to 0.5, so grain leaves the average brightness
    // alone.
    return float(h & 0xffff) / 65535.0f - 0.5f;
}

// One grain value serves all three channels, so it changes brightness rather than hue. An amount
// of 10 moves a channel by at most 5.
Rgba WithGrain(Colour c, int32 x, int32 y, uint32 seed, float amount) {
    const float grain = Grain(x, y, seed) * amount;
    return {Channel(c.r + grain), Channel(c.g + grain), Channel(c.b + grain), 255};
}

// The height, from 0 (bottom) to 1, of a ridge made of a few sine waves.
float Ridge(float x, float base, float scale, float phase) {
    // The weights add up to 1, which keeps the result within base ± scale: 0.35 and 0.08 give 0.27
    // to 0.43.
    return base +
           scale * (0.5f * std::sin(x * 3.1f + phase) + 0.3f * std::sin(x * 7.3f + phase * 2) +
                    0.2f * std::sin(x * 17.9f + phase * 3));
}

}  // namespace

RgbaImage SunsetLandscape(int32 width, int32 height, uint32 seed) {
    RgbaImage image(width, height);
    const Colour zenith{40, 50, 120}, horizon{250, 150, 80}, sun{255, 240, 200};
    const Colour nearHill{30, 45, 30}, farHill{90, 70, 90};
    const float sunX = 0.62f, sunY = 0.58f, sunRadius = 0.05f;
    for (int32 y = 0; y < height; y++) {
        const float v = float(y) / float(height);
        for (int32 x = 0; x < width; x++) {
            const float u = float(x) / float(width);
            // Puts the horizontal distance in units of the height, or the sun would be an ellipse
            // in a picture that is not square.
            const float aspect = float(width) / float(height);
            const float distance = std::hypot((u - sunX) * aspect, v - sunY);
            // Reaches the full horizon colour at v = 0.7; Mix's clamp holds it there further down.
            Colour c = Mix(zenith, horizon, std::pow(v / 0.7f, 1.5f));
            c = Mix(c, sun, std::exp(-distance * 9.0f) * 0.8f);
            if (distance < sunRadius)
                c = sun;
            // Ridge measures from the bottom and v from the top, hence 1 - v. The hills come after
            // the sun so that they can cover it.
            if (1.0f - v < Ridge(u, 0.35f, 0.08f, float(seed)))
                c = Mix(farHill, horizon, 0.25f * (1.0f - v));
            if (1.0f - v < Ridge(u * 0.7f, 0.2f, 0.1f, float(seed) + 1.7f))
                c = Mix(nearHill, farHill, (1.0f - v) * 0.8f);
            image.Set(x, y, WithGrain(c, x, y, seed, 10.0f));
        }
    }
    return image;
}

RgbaImage MountainLake(int32 width, int32 height, uint32 seed) {
    RgbaImage image(width, height);
    const Colour sky{110, 160, 220}, haze{210, 225, 235}, rock{95, 100, 110}, snow{240, 240, 245};
    const Colour forest{35, 70, 40};
    const float shore = 0.62f;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            const float u = float(x) / float(width);
            float v = float(y) / float(height);
            const bool water = v > shore;
            // Everything below now draws the scene above the shore: row 0.8 shows what lies at
            // 0.44.
            if (water)
                v = 2 * shore - v;  // the mirror image, slightly darker below
            Colour c = Mix(sky, haze, v / shore);
            const float peak = Ridge(u, 0.55f, 0.18f, float(seed));
            // Snow is a rim 0.015 deep, only where the ridge is higher than 0.62: for a peak of
            // 0.65 it covers heights from 0.635 up.
            if (1.0f - v < peak)
                c = (1.0f - v) > peak - 0.015f && peak > 0.62f ? snow
                                                               : Mix(rock, forest, (v - 0.3f) * 3);
            if (1.0f - v < Ridge(u * 1.3f, 0.4f, 0.03f, float(seed) + 4))
                c = forest;
            // Takes y rather than the mirrored v, so the ripples follow the real rows, about seven
            // to a wave.
            if (water)
                c = Mix(c, Colour{20, 40, 70}, 0.35f + 0.04f * std::sin(float(y) * 0.9f));
            image.Set(x, y, WithGrain(c, x, y, seed, 8.0f));
        }
    }
    return image;
}

RgbaImage ColourRings(int32 width, int32 height) {
    RgbaImage image(width, height);
    const float cx = float(width) / 2, cy = float(height) / 2;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            // Rings have a fixed size in pixels, about 151 from crest to crest (24 * 2π), so a
            // small picture shows only a smooth part of one.
            const float r = std::hypot(float(x) - cx, float(y) - cy) / 24.0f;
            // Added to green alone, which turns its rings into a spiral. The jump of 2π where
            // atan2 wraps does not show, as the sine repeats there.
            const float angle = std::atan2(float(y) - cy, float(x) - cx);
            image.Set(
                x, y,
                {Channel(128 + 127 * std::sin(r)), Channel(128 + 127 * std::sin(r + 2.1f + angle)),
                 Channel(128 + 127 * std::sin(r + 4.2f)), 255});
        }
    }
    return image;
}

RgbaImage TranslucentBubbles(int32 width, int32 height) {
    RgbaImage image(width, height, {0, 0, 0, 0});
    struct Bubble {
        float x, y, radius;
        Colour tint;
    } bubbles[] = {{0.3f, 0.35f, 0.22f, {120, 200, 255}},
                   {0.68f, 0.4f, 0.17f, {255, 150, 210}},
                   {0.5f, 0.72f, 0.2f, {170, 255, 160}}};
    const float size = float(std::min(width, height));
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            for (const Bubble& b : bubbles) {
                // Centres are fractions of each side but radii of the shorter one, which keeps the
                // bubbles round; d is 1 at the rim.
                const float d =
                    std::hypot(float(x) - b.x * width, float(y) - b.y * height) / (b.radius * size);
                if (d >= 1.0f)
                    continue;
                // Clear in the middle, denser towards the rim, with a highlight.
                const float alpha = 60 + 170 * std::pow(d, 3.0f);
                const float shine =
                    std::exp(-std::hypot(float(x) - (b.x - b.radius * 0.4f) * width,
                                         float(y) - (b.y - b.radius * 0.4f) * height) /
                             (0.05f * size));
                const Colour c = Mix(b.tint, Colour{255, 255, 255}, shine);
                // Set replaces the pixel instead of blending, so where bubbles overlap the later
                // one in the array wins. Alpha stays within 60 to 255: below 230 from the rim
                // term, plus at most 25.
                image.Set(x, y,
                          {Channel(c.r), Channel(c.g), Channel(c.b), Channel(alpha + 25 * shine)});
            }
        }
    }
    return image;
}

RgbaImage Lighthouse(int32 width, int32 height) {
    RgbaImage image(width, height);
    const Colour sky{90, 150, 230}, sea{30, 80, 130}, cliff{120, 100, 70};
    const Colour white{245, 245, 240}, red{200, 40, 40}, lamp{255, 230, 120};
    const float towerX = 0.45f, towerWidth = 0.08f;
    for (int32 y = 0; y < height; y++) {
        const float v = float(y) / float(height);
        for (int32 x = 0; x < width; x++) {
            const float u = float(x) / float(width);
            Colour c = v < 0.7f ? Mix(sky, Colour{200, 225, 245}, v / 0.7f) : sea;
            if (v > 0.6f && u < 0.7f - (v - 0.6f) * 0.3f)
                c = cliff;
            // The tower widens downwards, from a half width of 0.029 at v = 0.2 to 0.04 at its
            // foot.
            const float halfWidth = towerWidth * (0.6f + 0.4f * v / 0.6f) / 2;
            // Bands are 0.05 high: v = 0.22 gives 4, white, and 0.27 gives 5, red.
            if (v > 0.2f && v < 0.6f && std::abs(u - towerX) < halfWidth)
                c = int(v * 20) % 2 == 0 ? white : red;
            if (v > 0.14f && v <= 0.2f && std::abs(u - towerX) < towerWidth * 0.35f)
                c = lamp;
            if (v > 0.11f && v <= 0.14f && std::abs(u - towerX) < towerWidth * 0.45f)
                c = red;
            image.Set(x, y, WithGrain(c, x, y, 7, 6.0f));
        }
    }
    return image;
}
