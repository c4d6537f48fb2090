/*
 * Answers two questions for text drawing: which face suits a family and style, and which other
 * face can show a character the primary one lacks. Find and FallbackFor are the locked entries:
 * each takes `mutex`, looks in its own map and, on a miss, calls AskFontconfig or FindFallback.
 * Both of those end in FaceFor, which loads a file once and owns the result. These inner functions
 * use the shared maps without locking `mutex` themselves, so they must run with it held. Failures
 * are remembered as well as successes.
 */
#include "FontLibrary.h"

namespace {

const FcChar8* Fc(const char* string) {
    return reinterpret_cast<const FcChar8*>(string);
}

// Only the first value is read, and an absent one gives an empty string. The result is a copy,
// because fontconfig's pointer belongs to the pattern and dies with it.
std::string StringValue(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(value);
}

int IntegerValue(FcPattern* pattern, const char* object, int fallback) {
    int value = fallback;
    // The result code can be ignored: without such a value fontconfig leaves `value` alone, so it
    // still holds `fallback`.
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

// Whether any of the pattern's names for `object` (fonts list several, in languages) is
// `name`, ignoring case.
bool HasName(FcPattern* pattern, const char* object, const char* name) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; i++) {
        if (FcStrCmpIgnoreCase(value, Fc(name)) == 0)
            return true;
    }
    return false;
}

uint16 FaceFlags(int weight, int slant) {
    uint16 face = 0;
    // Demibold already counts as bold, while medium stays regular; below, oblique counts as italic
    // because the slant is only compared with roman.
    if (weight >= FC_WEIGHT_DEMIBOLD)
        face |= B_BOLD_FACE;
    if (slant != FC_SLANT_ROMAN)
        face |= B_ITALIC_FACE;
    return face != 0 ? face : B_REGULAR_FACE;
}

FontFileInfo InfoOf(FcPattern* font) {
    FontFileInfo info;
    info.path = StringValue(font, FC_FILE);
    info.index = IntegerValue(font, FC_INDEX, 0);
    info.family = StringValue(font, FC_FAMILY);
    info.style = StringValue(font, FC_STYLE);
    info.face = FaceFlags(IntegerValue(font, FC_WEIGHT, FC_WEIGHT_REGULAR),
                          IntegerValue(font, FC_SLANT, FC_SLANT_ROMAN));
    return info;
}

// The caller destroys the pattern. A style name takes the place of `face`: weight and slant are
// added only when `style` is empty. Neither string may be null.
FcPattern* RequestPattern(const char* family, const char* style, uint16 face) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, Fc(family));
    if (style[0] != '\0') {
        FcPatternAddString(pattern, FC_STYLE, Fc(style));
    } else {
        FcPatternAddInteger(pattern, FC_WEIGHT,
                            (face & B_BOLD_FACE) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT,
                            (face & B_ITALIC_FACE) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    }
    // FontFace::Load refuses fonts that are not scalable, so outline fonts are asked for from the
    // start.
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

}  // namespace

FontLibrary& FontLibrary::Default() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&freeType) != 0)
        freeType = nullptr;
    fontconfig = FcInitLoadConfigAndFonts();
}

FontLibrary::~FontLibrary() {
    for (auto& [primary, order] : fallbackOrders)
        FcFontSetDestroy(order);
    // The faces hold FT_Face handles that belong to `freeType`, so they have to go before the
    // library is shut down.
    faces.clear();
    if (freeType != nullptr)
        FT_Done_FreeType(freeType);
    if (fontconfig != nullptr)
        FcConfigDestroy(fontconfig);
}

const FontFace* FontLibrary::Match(const char* family, const char* style, uint16 face) {
    return Find(family, style, face).face;
}

// Fontconfig answers an unknown family with its nearest font, which Match accepts; here the names
// must agree too, or the result is null.
const FontFace* FontLibrary::MatchExactly(const char* family, const char* style, uint16 face) {
    const MatchResult result = Find(family, style, face);
    return result.exact ? result.face : nullptr;
}

FontLibrary::MatchResult FontLibrary::Find(const char* family, const char* style, uint16 face) {
    // Other bits do not affect the request, so dropping them lets B_REGULAR_FACE and 0 share one
    // entry.
    face &= B_BOLD_FACE | B_ITALIC_FACE;
    // The line breaks keep the parts apart: family "Noto" with style "Sans" gives "Noto\nSans\n0",
    // which cannot be mistaken for family "NotoSans" without a style.
    std::string key = std::string(family) + '\n' + style + '\n' + std::to_string(face);
    std::lock_guard lock(mutex);
    auto known = matches.find(key);
    if (known != matches.end())
        return known->second;
    const MatchResult result = AskFontconfig(family, style, face);
    matches.emplace(std::move(key), result);
    return result;
}

const FontFace* FontLibrary::FallbackFor(const FontFace& primary, uint32 codepoint) {
    std::lock_guard lock(mutex);
    // The address can serve as a key because faces stay in `faces` until the library is destroyed.
    const FallbackKey key{&primary, codepoint};
    auto known = fallbacks.find(key);
    if (known != fallbacks.end())
        return known->second;
    const FontFace* found = FindFallback(primary, codepoint);
    fallbacks.emplace(key, found);
    return found;
}

const FontFace* FontLibrary::FindFallback(const FontFace& primary, uint32 codepoint) {
    fallbackQueries.fetch_add(1, std::memory_order_relaxed);
    FcFontSet* order = FallbackOrder(primary);
    if (order == nullptr)
        return nullptr;
    // Fonts come best match first. A file is loaded only once its character set claims the
    // codepoint, so fonts that cannot help are not opened.
    for (int i = 0; i < order->nfont; i++) {
        FcPattern* font = order->fonts[i];
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, codepoint))
            continue;
        FontFileInfo info = InfoOf(font);
        if (info.path.empty())
            continue;
        const FontFace* face = FaceFor(std::move(info));
        // Fontconfig's character sets can promise what the font's own map lacks.
        if (face != nullptr && face != &primary && face->HasCharacter(codepoint))
            return face;
    }
    return nullptr;
}

// Sorting depends on the primary face alone and not on the character, so one sorted list serves
// every fallback search for that face. The map keeps the set until the destructor.
FcFontSet* FontLibrary::FallbackOrder(const FontFace& primary) {
    auto known = fallbackOrders.find(&primary);
    if (known != fallbackOrders.end())
        return known->second;
    FcFontSet* order = nullptr;
    if (fontconfig != nullptr) {
        FcPattern* pattern =
            RequestPattern(primary.Family().c_str(), primary.Style().c_str(), primary.Face());
        // Matching and sorting expect a pattern that has been through both steps: the
        // configuration's rules first, then defaults for whatever is still unset.
        FcConfigSubstitute(fontconfig, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult status = FcResultNoMatch;
        // FcTrue trims fonts that add no characters to those before them, which keeps the list
        // short.
        order = FcFontSort(fontconfig, pattern, FcTrue, nullptr, &status);
        FcPatternDestroy(pattern);
    }
    fallbackOrders.emplace(&primary, order);
    return order;
}

FontLibrary::MatchResult FontLibrary::AskFontconfig(const char* family, const char* style,
                                                    uint16 face) {
    if (fontconfig == nullptr || freeType == nullptr)
        return {};
    FcPattern* pattern = RequestPattern(family, style, face);
    FcConfigSubstitute(fontconfig, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(fontconfig, pattern, &status);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return {};

    FontFileInfo info = InfoOf(match);
    // Must be worked out before `match` is destroyed, since HasName reads its strings. An empty
    // style asks for the family alone.
    const bool exact =
        HasName(match, FC_FAMILY, family) && (style[0] == '\0' || HasName(match, FC_STYLE, style));
    FcPatternDestroy(match);
    if (info.path.empty())
        return {};
    const FontFace* loaded = FaceFor(std::move(info));
    return {loaded, exact && loaded != nullptr};
}

// Requests that lead to the same file get the same pointer, which is what lets FindFallback
// recognise the primary face by address. The index is part of the key because one collection file
// can hold several faces, such as "a.ttc#0" and "a.ttc#1".
const FontFace* FontLibrary::FaceFor(FontFileInfo info) {
    const std::string key = info.path + '#' + std::to_string(info.index);
    auto known = faces.find(key);
    if (known != faces.end())
        return known->second.get();
    std::unique_ptr<FontFace> face;
    {
        // FontFace::Load expects this lock to be held. It is taken while `mutex` is already held,
        // so code holding it must not call into the library, or two threads could wait for each
        // other.
        std::lock_guard lock(freeTypeLock);
        face = FontFace::Load(freeType, freeTypeLock, std::move(info));
    }
    const FontFace* result = face.get();
    faces.emplace(key, std::move(face));
    return result;
}
