/*
 * A BFont holds a request (family, style, face flags and size) and an atomic pointer to the
 * FontFace that answers it. LoadedFace fills the pointer on first need, and measuring goes through
 * it. Changing the family, style or face flags replaces the pointer at once, while a size change
 * keeps it, because a FontFace serves every size.
 */
#include "Font.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "AdvanceCache.h"
#include "FontLibrary.h"
#include "TextTruncation.h"

namespace {

// constinit makes the compiler reject any construction at run time, so these exist before other
// static initialisers run; no font file is opened until first use.
constinit BFont sPlainFont("sans", B_REGULAR_FACE, 12);
constinit BFont sBoldFont("sans", B_BOLD_FACE, 12);
constinit BFont sFixedFont("monospace", B_REGULAR_FACE, 12);

// Proportions of a typical Latin face, for the case that no font file loads at all.
constexpr float kFallbackAscent = 0.8f;
// At 12 pixels the two give an ascent of 9.6 and a descent of 2.4.
constexpr float kFallbackDescent = 0.2f;

}  // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() : BFont(*be_plain_font) {}

// Written out because an atomic member can't be copied by default. The acquire load pairs with the
// release stores, so a copied pointer comes with a fully visible face.
BFont::BFont(const BFont& font)
    : size(font.size), face(font.face), loaded(font.loaded.load(std::memory_order_acquire)) {
    std::memcpy(family, font.family, sizeof family);
    std::memcpy(style, font.style, sizeof style);
}

BFont& BFont::operator=(const BFont& font) {
    std::memcpy(family, font.family, sizeof family);
    std::memcpy(style, font.style, sizeof style);
    size = font.size;
    face = font.face;
    loaded.store(font.loaded.load(std::memory_order_acquire), std::memory_order_release);
    return *this;
}

const FontFace* BFont::LoadedFace() const {
    // Null means not matched yet or nothing found, so a failed match is tried again at the next
    // call.
    const FontFace* loadedFace = loaded.load(std::memory_order_acquire);
    if (loadedFace == nullptr) {
        // Racing threads find the same face: the library answers each request once.
        loadedFace = FontLibrary::Default().Match(family, style, face);
        loaded.store(loadedFace, std::memory_order_release);
    }
    return loadedFace;
}

// Replaces the request with the face's own names and flags, so later matches start from the font
// actually chosen.
void BFont::Use(const FontFace* givenFace) {
    CopyName(family, givenFace->Family().c_str());
    CopyName(style, givenFace->Style().c_str());
    face = givenFace->Face();
    loaded.store(givenFace, std::memory_order_release);
}

status_t BFont::SetFamilyAndStyle(const char* newFamily, const char* newStyle) {
    // Holds the kept family's name for the match below, so it must live as long as newFamily
    // points to it.
    font_family current;
    if (newFamily == nullptr) {
        GetFamilyAndStyle(&current, nullptr);
        newFamily = current;
    }
    // Nothing in this font changes until the match succeeds.
    const FontFace* loadedFace = FontLibrary::Default().MatchExactly(
        newFamily, newStyle != nullptr ? newStyle : "", B_REGULAR_FACE);
    if (loadedFace == nullptr)
        return B_NAME_NOT_FOUND;
    Use(loadedFace);
    return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* outFamily, font_style* outStyle) const {
    const FontFace* loadedFace = LoadedFace();
    if (outFamily != nullptr)
        CopyName(*outFamily, loadedFace != nullptr ? loadedFace->Family().c_str() : family);
    if (outStyle != nullptr)
        CopyName(*outStyle, loadedFace != nullptr ? loadedFace->Style().c_str() : style);
}

void BFont::SetSize(float newSize) {
    // ClampedSize would turn NaN into 1, hence the test before it. Otherwise 0 becomes 1 and 5000
    // becomes 1000.
    if (!std::isnan(newSize))
        size = ClampedSize(newSize);
}

void BFont::SetFace(uint16 newFace) {
    // Flags other than bold and italic are dropped: 0x0060 becomes B_BOLD_FACE, and 0 becomes
    // B_REGULAR_FACE.
    face = NormalisedFace(newFace);
    // A style name left in place would still take part in the match; empty lets the flags decide.
    style[0] = '\0';
    loaded.store(FontLibrary::Default().Match(family, style, face), std::memory_order_release);
}

float BFont::StringWidth(const char* string) const {
    // The large length is only an upper limit, as Advance stops at the NUL.
    return StringWidth(string, string != nullptr ? INT32_MAX : 0);
}

float BFont::StringWidth(const char* string, int32 length) const {
    const FontFace* loadedFace = LoadedFace();
    if (loadedFace == nullptr)
        return 0;
    return FontFace::EmsToPixels(AdvanceCache::Default().Advance(*loadedFace, string, length),
                                 size);
}

void BFont::GetHeight(font_height* height) const {
    if (height == nullptr)
        return;
    const FontFace* loadedFace = LoadedFace();
    if (loadedFace != nullptr)
        loadedFace->GetHeight(size, height);
    else
        *height = {size * kFallbackAscent, size * kFallbackDescent, 0};
}

std::string BFont::Truncated(const char* string, uint32 mode, float width) const {
    if (string == nullptr)
        return {};
    // The measured pieces are views that need not end in a NUL, so their length is passed along.
    return TruncateToWidth(string, mode, width, [this](std::string_view text) {
        return StringWidth(text.data(), int32(text.size()));
    });
}

void BFont::GetTruncatedStrings(const char* in[], int32 count, uint32 mode, float width,
                                char* out[]) const {
    if (in == nullptr || out == nullptr)
        return;
    for (int32 i = 0; i < count; i++) {
        const std::string result = Truncated(in[i], mode, width);
        // The extra byte is the NUL. Cutting "abcd" to "abc…" takes 6 bytes plus the NUL, the 4 +
        // 3 asked of the caller.
        std::memcpy(out[i], result.c_str(), result.size() + 1);
    }
}

void BFont::TruncateString(std::string* inOut, uint32 mode, float width) const {
    // Reading through c_str() ends the text at the first NUL inside the string.
    if (inOut != nullptr)
        *inOut = Truncated(inOut->c_str(), mode, width);
}

bool BFont::operator==(const BFont& other) const {
    // Compares the matched faces rather than names, so an alias can equal the family it resolves
    // to; comparing may load both fonts.
    return LoadedFace() == other.LoadedFace() && size == other.size && face == other.face;
}
