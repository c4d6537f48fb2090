// UTF-8 text shaped by HarfBuzz with one font file: glyphs and positions in font units.
// Measuring and drawing both read this, so kerning and ligatures agree between them. The
// glyph buffer is a per-thread spare, so shaping allocates nothing once warmed up.
#pragma once

#include <hb.h>

#include "FontFace.h"

class ShapedText {
public:
    // Shapes at most `length` bytes, ending early at a NUL; null text or a length below 1
    // shapes nothing. Malformed UTF-8 becomes U+FFFD glyphs.
    ShapedText(const FontFace& face, const char* string, int32 length);
    ~ShapedText();
    ShapedText(const ShapedText&) = delete;
    ShapedText& operator=(const ShapedText&) = delete;

    uint32 GlyphCount() const { return count_; }
    const hb_glyph_info_t& Glyph(uint32 index) const { return infos_[index]; }
    const hb_glyph_position_t& Position(uint32 index) const { return positions_[index]; }
    // The pen's travel over the whole text.
    int64 Advance() const { return advance_; }

private:
    hb_buffer_t* buffer_;
    uint32 count_ = 0;
    const hb_glyph_info_t* infos_ = nullptr;
    const hb_glyph_position_t* positions_ = nullptr;
    int64 advance_ = 0;
};
