#include "Font.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "AdvanceCache.h"
#include "FontLibrary.h"
#include "TextTruncation.h"

namespace {

constinit BFont sPlainFont("sans", B_REGULAR_FACE, 12);
constinit BFont sBoldFont("sans", B_BOLD_FACE, 12);
constinit BFont sFixedFont("monospace", B_REGULAR_FACE, 12);

// Proportions of a typical Latin face, for the case that no font file loads at all.
constexpr float kFallbackAscent = 0.8f;
constexpr float kFallbackDescent = 0.2f;

}  // namespace

const BFont* be_plain_font = &sPlainFont;
const BFont* be_bold_font = &sBoldFont;
const BFont* be_fixed_font = &sFixedFont;

BFont::BFont() : BFont(*be_plain_font) {}

BFont::BFont(const BFont& font)
    : size_(font.size_), face_(font.face_), loaded_(font.loaded_.load(std::memory_order_acquire)) {
    std::memcpy(family_, font.family_, sizeof family_);
    std::memcpy(style_, font.style_, sizeof style_);
}

BFont& BFont::operator=(const BFont& font) {
    std::memcpy(family_, font.family_, sizeof family_);
    std::memcpy(style_, font.style_, sizeof style_);
    size_ = font.size_;
    face_ = font.face_;
    loaded_.store(font.loaded_.load(std::memory_order_acquire), std::memory_order_release);
    return *this;
}

const FontFace* BFont::LoadedFace() const {
    const FontFace* loadedFace = loaded_.load(std::memory_order_acquire);
    if (loadedFace == nullptr) {
        // Racing threads find the same face: the library answers each request once.
        loadedFace = FontLibrary::Default().Match(family_, style_, face_);
        loaded_.store(loadedFace, std::memory_order_release);
    }
    return loadedFace;
}

void BFont::Use(const FontFace* givenFace) {
    CopyName(family_, givenFace->Family().c_str());
    CopyName(style_, givenFace->Style().c_str());
    face_ = givenFace->Face();
    loaded_.store(givenFace, std::memory_order_release);
}

status_t BFont::SetFamilyAndStyle(const char* newFamily, const char* newStyle) {
    font_family current;
    if (newFamily == nullptr) {
        GetFamilyAndStyle(&current, nullptr);
        newFamily = current;
    }
    const FontFace* loadedFace =
        FontLibrary::Default().MatchExactly(newFamily, newStyle != nullptr ? newStyle : "", B_REGULAR_FACE);
    if (loadedFace == nullptr)
        return B_NAME_NOT_FOUND;
    Use(loadedFace);
    return B_OK;
}

void BFont::GetFamilyAndStyle(font_family* outFamily, font_style* outStyle) const {
    const FontFace* loadedFace = LoadedFace();
    if (outFamily != nullptr)
        CopyName(*outFamily, loadedFace != nullptr ? loadedFace->Family().c_str() : family_);
    if (outStyle != nullptr)
        CopyName(*outStyle, loadedFace != nullptr ? loadedFace->Style().c_str() : style_);
}

void BFont::SetSize(float newSize) {
    if (!std::isnan(newSize))
        size_ = ClampedSize(newSize);
}

void BFont::SetFace(uint16 newFace) {
    face_ = NormalisedFace(newFace);
    style_[0] = '\0';
    loaded_.store(FontLibrary::Default().Match(family_, style_, face_), std::memory_order_release);
}

float BFont::StringWidth(const char* string) const {
    return StringWidth(string, string != nullptr ? INT32_MAX : 0);
}

float BFont::StringWidth(const char* string, int32 length) const {
    const FontFace* loadedFace = LoadedFace();
    if (loadedFace == nullptr)
        return 0;
    return FontFace::EmsToPixels(AdvanceCache::Default().Advance(*loadedFace, string, length), size_);
}

void BFont::GetHeight(font_height* height) const {
    if (height == nullptr)
        return;
    const FontFace* loadedFace = LoadedFace();
    if (loadedFace != nullptr)
        loadedFace->GetHeight(size_, height);
    else
        *height = {size_ * kFallbackAscent, size_ * kFallbackDescent, 0};
}

std::string BFont::Truncated(const char* string, uint32 mode, float width) const {
    if (string == nullptr)
        return {};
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
        std::memcpy(out[i], result.c_str(), result.size() + 1);
    }
}

void BFont::TruncateString(std::string* inOut, uint32 mode, float width) const {
    if (inOut != nullptr)
        *inOut = Truncated(inOut->c_str(), mode, width);
}

bool BFont::operator==(const BFont& other) const {
    return LoadedFace() == other.LoadedFace() && size_ == other.size_ && face_ == other.face_;
}
