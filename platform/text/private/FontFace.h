// One font file, loaded once over the same bytes as a HarfBuzz font for shaping (in font
// units, so one font serves every size) and as a FreeType face for rasterising glyphs.
// FontLibrary creates and owns them for the life of the process; shaping is thread-safe,
// and rasterising takes the library's FreeType lock.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <memory>
#include <mutex>
#include <string>

#include "Font.h"

// A glyph's 8-bit coverage, placed relative to the pen position on the base line.
struct GlyphBitmap {
    int32 left = 0;  // from the pen to the first column
    int32 top = 0;   // from the base line up to the top of the first row
    int32 width = 0;
    int32 height = 0;
    int32 stride = 0;                    // bytes a row, a multiple of 4 as pixman requires
    std::unique_ptr<uint32[]> coverage;  // null for glyphs without ink

    size_t ByteSize() const { return size_t(stride) * size_t(height); }
};

// Where a font file was found and what fontconfig says it is.
struct FontFileInfo {
    std::string path;
    int32 index = 0;
    std::string family;
    std::string style;
    uint16 face = B_REGULAR_FACE;
};

class FontFace {
public:
    // Null when the file is not a scalable font that both HarfBuzz and FreeType can read.
    // The caller holds `freeTypeLock`, which the face keeps for rasterising.
    static std::unique_ptr<FontFace> Load(FT_Library library, std::mutex& freeTypeLock,
                                          FontFileInfo info);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& Family() const { return info.family; }
    const std::string& Style() const { return info.style; }
    uint16 Face() const { return info.face; }

    hb_font_t* ShapingFont() const { return shapingFont; }
    // Whether the font maps the character to a glyph of its own.
    bool HasCharacter(uint32 codepoint) const {
        return codepoint < 128 ? ((asciiCoverage[codepoint >> 6] >> (codepoint & 63)) & 1) != 0
                               : MapsCharacter(codepoint);
    }
    // Font units to ems. Text mixing fonts adds up its runs in ems, since each font has
    // units of its own.
    double ToEms(int64 units) const { return double(units) / unitsPerEm; }
    // Ems to pixels at `size`. Every width and pen position goes through this one
    // function, so that measuring and drawing agree exactly.
    static float EmsToPixels(double ems, float size) { return float(ems * size); }
    // Font units to pixels at `size`, for the font's own metrics.
    float ToPixels(int64 units, float size) const;
    void GetHeight(float size, font_height* height) const;

    // Renders `glyph` at `size26` (26.6 fixed-point pixels) moved right by `shift26`
    // (26.6, below one pixel), hinted vertically only so that the shaped advances still
    // hold. An empty bitmap when FreeType fails or the glyph has no ink.
    GlyphBitmap Rasterize(uint32 glyph, int32 size26, int32 shift26) const;

private:
    FontFace(std::mutex& givenFreeTypeLock, FontFileInfo givenInfo)
        : info(std::move(givenInfo)), freeTypeLock(givenFreeTypeLock) {}

    bool MapsCharacter(uint32 codepoint) const;

    FontFileInfo info;
    std::mutex& freeTypeLock;
    // Which ASCII characters the font has, bit by bit: most text is ASCII.
    uint64 asciiCoverage[2] = {};
    hb_blob_t* blob = nullptr;
    hb_face_t* shapingFace = nullptr;
    hb_font_t* shapingFont = nullptr;
    FT_Face rasterFace = nullptr;
    int32 unitsPerEm = 1;
    mutable int32 rasterSize26 = 0;  // the size last set on rasterFace
};
