/*
 * Opens one font file for two libraries that read the same memory: HarfBuzz for shaping in font
 * units and FreeType for drawing glyphs. The shaping font is made immutable once set up, while the
 * FreeType face keeps a current size and glyph slot, so Rasterize holds a lock from setting the
 * size to copying the image out.
 */
#include "FontFace.h"

#include <cstring>

namespace {

GlyphBitmap CopyCoverage(const FT_Bitmap& bitmap, int32 left, int32 top) {
    GlyphBitmap glyph;
    // Glyphs without ink, such as a space, give an empty bitmap and return here with no coverage.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
        return glyph;
    glyph.left = left;
    glyph.top = top;
    glyph.width = int32(bitmap.width);
    glyph.height = int32(bitmap.rows);
    // Rounds each row up to whole 4-byte words: a width of 5 gives 8, and 8 stays 8.
    glyph.stride = (glyph.width + 3) & ~3;
    // make_unique zeroes the words, so the padding after each row is 0.
    glyph.coverage = std::make_unique<uint32[]>(glyph.ByteSize() / 4);
    // A negative pitch means the rows are stored bottom up; either way the pitch steps
    // one row down from the top row.
    const uint8* row =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - int64(glyph.height - 1) * bitmap.pitch;
    uint8* target = reinterpret_cast<uint8*>(glyph.coverage.get());
    for (int32 y = 0; y < glyph.height; y++, row += bitmap.pitch, target += glyph.stride)
        std::memcpy(target, row, size_t(glyph.width));
    return glyph;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Load(FT_Library library, std::mutex& freeTypeLock,
                                         FontFileInfo info) {
    // Owned from the start, so each early return below releases whatever has been opened so far.
    std::unique_ptr<FontFace> face(new FontFace(freeTypeLock, std::move(info)));
    const FontFileInfo& file = face->info;
    face->blob = hb_blob_create_from_file_or_fail(file.path.c_str());
    if (face->blob == nullptr)
        return nullptr;
    face->shapingFace = hb_face_create(face->blob, unsigned(file.index));
    // hb_face_create returns an empty face rather than null for unusable data, so the glyph count
    // is what shows failure.
    if (hb_face_get_glyph_count(face->shapingFace) == 0)
        return nullptr;

    unsigned int length = 0;
    const char* data = hb_blob_get_data(face->blob, &length);
    // FreeType doesn't copy this memory, so the blob must outlive rasterFace.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), FT_Long(length),
                           file.index, &face->rasterFace) != 0) {
        face->rasterFace = nullptr;
        return nullptr;
    }
    // Rasterize needs outlines, and ToPixels divides by the units per em.
    if (!FT_IS_SCALABLE(face->rasterFace) || face->rasterFace->units_per_EM == 0)
        return nullptr;

    face->unitsPerEm = face->rasterFace->units_per_EM;
    face->shapingFont = hb_font_create(face->shapingFace);
    // With this scale HarfBuzz reports positions in font units, independent of any pixel size.
    hb_font_set_scale(face->shapingFont, face->unitsPerEm, face->unitsPerEm);
    hb_font_make_immutable(face->shapingFont);
    // Runs after shapingFont exists, since MapsCharacter asks it. One bit per character over two
    // words: 'A' is 65, so word 1, bit 1.
    for (uint32 codepoint = 0; codepoint < 128; codepoint++) {
        if (face->MapsCharacter(codepoint))
            face->asciiCoverage[codepoint >> 6] |= uint64(1) << (codepoint & 63);
    }
    return face;
}

FontFace::~FontFace() {
    // Closed before the blob whose memory it reads. The HarfBuzz destroy calls accept null, so a
    // half-loaded face is fine here.
    if (rasterFace != nullptr)
        FT_Done_Face(rasterFace);
    hb_font_destroy(shapingFont);
    hb_face_destroy(shapingFace);
    hb_blob_destroy(blob);
}

bool FontFace::MapsCharacter(uint32 codepoint) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-character glyph, so it counts as unmapped.
    return hb_font_get_nominal_glyph(shapingFont, codepoint, &glyph) && glyph != 0;
}

float FontFace::ToPixels(int64 units, float size) const {
    return float(double(units) * size / unitsPerEm);
}

void FontFace::GetHeight(float size, font_height* height) const {
    const FT_Face face = rasterFace;
    // The descender is negative below the base line: ascender 1900, descender -500 and height 2500
    // leave a gap of 100. A negative gap is reported as 0.
    const int64 lineGap = int64(face->height) - (int64(face->ascender) - face->descender);
    height->ascent = ToPixels(face->ascender, size);
    height->descent = ToPixels(-int64(face->descender), size);
    height->leading = lineGap > 0 ? ToPixels(lineGap, size) : 0.0f;
}

GlyphBitmap FontFace::Rasterize(uint32 glyph, int32 size26, int32 shift26) const {
    std::lock_guard lock(freeTypeLock);
    if (size26 != rasterSize26) {
        // Sizes are in 1/64 pixel, as 72 dpi makes a point one pixel: 768 means 12 pixels.
        if (FT_Set_Char_Size(rasterFace, 0, size26, 72, 72) != 0)
            return {};
        // Stored only after success, so a refused size is not mistaken for the current one.
        rasterSize26 = size26;
    }
    if (FT_Load_Glyph(rasterFace, glyph, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return {};
    FT_GlyphSlot slot = rasterFace->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    // Moves the outline before rendering, so a fraction of a pixel changes the coverage itself; 32
    // is half a pixel to the right.
    FT_Outline_Translate(&slot->outline, shift26, 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return {};
    // Copied while the lock is held, because the next glyph load reuses the slot.
    return CopyCoverage(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
}
