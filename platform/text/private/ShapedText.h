// One run of UTF-8 text shaped by HarfBuzz in its font: glyphs and positions in that
// font's units. Measuring and drawing both read this, so kerning and ligatures agree
// between them. The glyph buffer is a per-thread spare, so shaping allocates nothing once
// warmed up.
#pragma once

#include <hb.h>

#include <string_view>

#include "FontFace.h"
#include "FontRuns.h"

class ShapedText {
public:
    // Shapes `run` of `text`; the text around the run is context, so that Arabic letters
    // join across a change of font. Malformed UTF-8 becomes U+FFFD glyphs.
    ShapedText(std::string_view text, const FontRun& run);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    uint32 GlyphCount() const { return count; }
    const hb_glyph_info_t& Glyph(uint32 index) const { return infos[index]; }
    const hb_glyph_position_t& Position(uint32 index) const { return positions[index]; }
    // The pen's travel over the whole run.
    int64 Advance() const { return advance; }

private:
    hb_buffer_t* buffer;
    uint32 count = 0;
    const hb_glyph_info_t* infos = nullptr;
    const hb_glyph_position_t* positions = nullptr;
    int64 advance = 0;
};

// The width in ems of `text` laid out in runs from `primary` and its fallbacks; drawing
// adds up the same runs in the same order.
double MeasureEms(const FontFace& primary, std::string_view text);

// How far right of the text's start the caret before byte `offset` stands, in ems, in the
// same runs: in a right-to-left run the characters after the caret are the ones left of it.
// At the end of the text the caret follows the last character; an offset past it counts
// as the end.
double CaretEms(const FontFace& primary, std::string_view text, size_t offset);
