// A typeface at a size: a family and style chosen through fontconfig, with metrics and
// string widths from HarfBuzz shaping. A plain value; the font files behind it are loaded
// once and shared by every BFont for the life of the process.
#pragma once

#include <atomic>
#include <string>

#include "Errors.h"
#include "SupportDefs.h"

class FontFace;

inline constexpr int32 B_FONT_FAMILY_LENGTH = 63;
inline constexpr int32 B_FONT_STYLE_LENGTH = 63;
typedef char font_family[B_FONT_FAMILY_LENGTH + 1];
typedef char font_style[B_FONT_STYLE_LENGTH + 1];

// In pixels, all positive: above the base line, below it, and the extra gap between lines.
struct font_height {
    float ascent;
    float descent;
    float leading;
};

// Face flags; B_REGULAR_FACE is neither bold nor italic.
inline constexpr uint16 B_ITALIC_FACE = 0x0001;
inline constexpr uint16 B_BOLD_FACE = 0x0020;
inline constexpr uint16 B_REGULAR_FACE = 0x0040;

// Where GetTruncatedStrings puts the ellipsis.
inline constexpr uint32 B_TRUNCATE_END = 0;
inline constexpr uint32 B_TRUNCATE_BEGINNING = 1;
inline constexpr uint32 B_TRUNCATE_MIDDLE = 2;

// Which properties BView::SetFont takes from the font it is given.
inline constexpr uint32 B_FONT_FAMILY_AND_STYLE = 0x0001;
inline constexpr uint32 B_FONT_SIZE = 0x0002;
inline constexpr uint32 B_FONT_FACE = 0x0040;
inline constexpr uint32 B_FONT_ALL = 0x00ff;

class BFont {
public:
    // A copy of be_plain_font.
    BFont();
    BFont(const BFont& font);
    BFont& operator=(const BFont& font);
    // `family` is any fontconfig family or alias ("sans", "monospace"), loaded on first
    // use; a family that is not installed falls back to fontconfig's nearest choice. Point
    // size = pixel size. Constant-initialisable, so the system fonts are usable from any
    // static initialiser.
    constexpr BFont(const char* givenFamily, uint16 givenFace, float givenSize)
        : size(ClampedSize(givenSize)), face(NormalisedFace(givenFace)) {
        CopyName(family, givenFamily);
    }

    // Chooses an installed family and style (null family: keep the family; null style: its
    // regular face). B_NAME_NOT_FOUND, and the font unchanged, when fontconfig has no such
    // family or the family no such style.
    status_t SetFamilyAndStyle(const char* family, const char* style);
    // The names of the font file in use (for be_plain_font "DejaVu Sans", "Book").
    void GetFamilyAndStyle(font_family* family, font_style* style) const;
    // Sizes are kept within [1, 1000] pixels so glyph images stay reasonable; NaN is ignored.
    void SetSize(float size);
    float Size() const { return size; }
    // Picks the member of the current family nearest to the bold and italic flags.
    void SetFace(uint16 face);
    uint16 Face() const { return face; }

    // Widths in pixels of UTF-8 text as shaped (kerning and ligatures applied) without
    // rasterising anything; `length` counts bytes and stops early at a NUL. Malformed UTF-8
    // counts as replacement characters. Null or empty text measures 0.
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetHeight(font_height* height) const;

    // Fits each string into `width` pixels: unchanged when it fits, otherwise shortened at
    // UTF-8 character boundaries around an ellipsis "…" placed as `mode` says (at the end,
    // at the beginning or in the middle; any other mode cuts the end), keeping as much text
    // as fits. When not even the ellipsis fits the result is empty. Each out[i] must hold
    // strlen(in[i]) + 3 bytes; a null in[i] gives an empty string.
    void GetTruncatedStrings(const char* in[], int32 count, uint32 mode, float width,
                             char* out[]) const;
    void TruncateString(std::string* inOut, uint32 mode, float width) const;

    // Same font file, size and face flags.
    bool operator==(const BFont& other) const;
    bool operator!=(const BFont& other) const { return !(*this == other); }

    // For the text renderer: the font file in use, loaded on first call (thread-safe); null
    // only when no font at all can be loaded, which draws nothing and measures 0.
    const FontFace* LoadedFace() const;

private:
    static constexpr float ClampedSize(float size) {
        return !(size >= 1.0f) ? 1.0f : (size > 1000.0f ? 1000.0f : size);
    }
    static constexpr uint16 NormalisedFace(uint16 face) {
        face &= B_BOLD_FACE | B_ITALIC_FACE;
        return face != 0 ? face : B_REGULAR_FACE;
    }
    static constexpr void CopyName(char* target, const char* name) {
        int32 i = 0;
        for (; name != nullptr && name[i] != '\0' && i < B_FONT_FAMILY_LENGTH; i++)
            target[i] = name[i];
        target[i] = '\0';
    }
    void Use(const FontFace* face);
    std::string Truncated(const char* string, uint32 mode, float width) const;

    // What was asked for; style is empty when the face flags choose the style.
    font_family family = {};
    font_style style = {};
    float size;
    uint16 face;
    mutable std::atomic<const FontFace*> loaded = nullptr;
};

// The system fonts: the sans family at 12 pixels, its bold face, and the monospace family.
extern const BFont* be_plain_font;
extern const BFont* be_bold_font;
extern const BFont* be_fixed_font;
