/*
 * Draws and measures strings in a BFont. DrawText splits the text into font runs, shapes each one
 * and hands it to DrawRun, which places the glyphs, fetches their bitmaps from the GlyphCache and
 * has a GlyphPainter composite them inside the clip. Positions add up in ems from run to run and
 * become pixels only through FontFace::EmsToPixels, so drawn and measured widths agree.
 */
#include "TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "FontRuns.h"
#include "GlyphCache.h"
#include "Pixel.h"
#include "ShapedText.h"

namespace {

// Composites glyph masks in one colour into one target, clipped by hand so that the
// target's own clip state is left alone.
class GlyphPainter {
public:
    GlyphPainter(pixman_image_t* givenTarget, const pixman_region32_t* clip, rgb_color color)
        : target(givenTarget) {
        // Multiplying by 257 widens 8 bits to pixman's 16 exactly: 255 becomes 65535 and 0 stays
        // 0.
        const pixman_color_t solid = {uint16(color.red * 257), uint16(color.green * 257),
                                      uint16(color.blue * 257), 0xffff};
        source = pixman_image_create_solid_fill(&solid);
        if (clip != nullptr) {
            int count = 0;
            // The boxes still belong to `clip`, which therefore has to outlive the painter and
            // stay unchanged meanwhile.
            clipBoxes = pixman_region32_rectangles(clip, &count);
            clipCount = count;
        } else {
            wholeTarget = {0, 0, pixman_image_get_width(givenTarget),
                           pixman_image_get_height(givenTarget)};
            // Points into this very object; a copy would keep pointing at the original's member,
            // hence no copying.
            clipBoxes = &wholeTarget;
            clipCount = 1;
        }
    }
    ~GlyphPainter() {
        if (source != nullptr)
            pixman_image_unref(source);
    }
    GlyphPainter(const GlyphPainter&) = delete;
    GlyphPainter& operator=(const GlyphPainter&) = delete;

    // `x` is the pen's pixel column, `baseline` the row the base line runs along the top of.
    void Paint(const GlyphBitmap& glyph, int32 x, int32 baseline) {
        if (glyph.coverage == nullptr || source == nullptr)
            return;
        // `top` counts upwards from the base line while rows count downwards, so it is subtracted.
        // The right and bottom edges are exclusive.
        const pixman_box32_t box = {x + glyph.left, baseline - glyph.top,
                                    x + glyph.left + glyph.width,
                                    baseline - glyph.top + glyph.height};
        pixman_image_t* mask = nullptr;
        for (int32 i = 0; i < clipCount; i++) {
            const pixman_box32_t part = Intersection(box, clipBoxes[i]);
            if (part.x1 >= part.x2 || part.y1 >= part.y2)
                continue;
            // Made at the first clip box the glyph meets, so glyphs outside the clip cost no
            // image. The mask uses the glyph's own memory without copying it.
            if (mask == nullptr)
                mask = pixman_image_create_bits_no_clear(PIXMAN_a8, glyph.width, glyph.height,
                                                         glyph.coverage.get(), glyph.stride);
            if (mask == nullptr)
                return;
            // The mask is entered where the visible part begins: for a glyph at column 10 and a
            // clip starting at 13, reading starts at mask column 3.
            pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, part.x1 - box.x1,
                                     part.y1 - box.y1, part.x1, part.y1, part.x2 - part.x1,
                                     part.y2 - part.y1);
        }
        if (mask != nullptr)
            pixman_image_unref(mask);
    }

private:
    // Boxes that do not meet give an empty or inverted box, which Paint skips.
    static pixman_box32_t Intersection(const pixman_box32_t& a, const pixman_box32_t& b) {
        return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                std::min(a.y2, b.y2)};
    }

    pixman_image_t* target;
    pixman_image_t* source = nullptr;
    pixman_box32_t wholeTarget = {};
    const pixman_box32_t* clipBoxes = nullptr;
    int32 clipCount = 0;
};

// Pen positions beyond this many pixels cannot meet any image and would overflow integers.
constexpr float kFarthestPosition = 1e9f;

// Also false for NaN, as comparisons with it fail, so no such value reaches the integer
// conversions.
bool IsOnCanvas(float x, float y) {
    return std::fabs(x) < kFarthestPosition && std::fabs(y) < kFarthestPosition;
}

// Draws one shaped run whose pen starts `startEms` right of `baseline`.
void DrawRun(GlyphPainter& painter, const FontFace& face, const ShapedText& text, BPoint baseline,
             double startEms, float size) {
    GlyphCache& cache = GlyphCache::Default();
    // 26.6 fixed point: size 12.5 becomes 800.
    const int32 size26 = int32(std::lround(size * 64));
    int64 pen = 0;
    for (uint32 i = 0; i < text.GlyphCount(); i++) {
        const hb_glyph_position_t& position = text.Position(i);
        // The offsets shift this glyph alone; only the advance moves the pen. Font units count
        // upwards, so the vertical offset is subtracted from the base line below.
        const float x =
            baseline.x + FontFace::EmsToPixels(startEms + face.ToEms(pen + position.x_offset), size);
        const float y = baseline.y - face.ToPixels(position.y_offset, size);
        // Comes before the check so that a skipped glyph still moves the ones after it.
        pen += position.x_advance;
        if (!IsOnCanvas(x, y))
            continue;

        // In steps of 1/kSubpixelSteps pixel; the shift floors negative positions too.
        static_assert(GlyphCache::kSubpixelSteps == 4, "the shift below divides by 4");
        // For x = 10.3, 41.2 rounds to 41: column 10, subpixel 1. For x = -0.3, -1.2 rounds to -1:
        // column -1, subpixel 3, which is -0.25.
        const int64 steps = std::llround(double(x) * GlyphCache::kSubpixelSteps);
        const int32 column = int32(steps >> 2);
        const int32 subpixel = int32(steps & (GlyphCache::kSubpixelSteps - 1));
        // The shared pointer keeps the bitmap alive while it is painted, even if another thread
        // empties the cache.
        const auto glyph = cache.Find(face, size26, text.Glyph(i).codepoint, subpixel);
        // The base line runs along the top of the row its coordinate lies in, as every edge.
        painter.Paint(*glyph, column, pixel::Of(y));
    }
}

}  // namespace

float DrawText(const BFont& font, pixman_image_t* target, const pixman_region32_t* clip,
               BPoint baseline, const char* string, int32 length, rgb_color color) {
    const FontFace* primary = font.LoadedFace();
    if (primary == nullptr || string == nullptr || length <= 0)
        return 0;
    // `length` is an upper limit; a NUL ends the text earlier.
    const std::string_view text(string, strnlen(string, size_t(length)));
    const float size = font.Size();
    // Without a target the text is only measured, and the result is the width that drawing would
    // return.
    if (target == nullptr)
        return FontFace::EmsToPixels(MeasureEms(*primary, text), size);

    GlyphPainter painter(target, clip, color);
    double ems = 0;
    // Runs come in visual order, so `ems` is always the left edge of the next run, right-to-left
    // ones included.
    for (const FontRun& run : FontRuns(*primary, text)) {
        const ShapedText shaped(text, run);
        DrawRun(painter, *run.face, shaped, baseline, ems, size);
        ems += run.face->ToEms(shaped.Advance());
    }
    return FontFace::EmsToPixels(ems, size);
}

// Gives the distance in pixels from the start of the text to the caret at byte `offset`. Negative
// offsets count as 0, and CaretEms limits those past the end.
float CaretPosition(const BFont& font, const char* string, int32 length, int32 offset) {
    const FontFace* primary = font.LoadedFace();
    if (primary == nullptr || string == nullptr || length <= 0)
        return 0;
    const std::string_view text(string, strnlen(string, size_t(length)));
    return FontFace::EmsToPixels(CaretEms(*primary, text, size_t(std::max(offset, 0))),
                                 font.Size());
}
