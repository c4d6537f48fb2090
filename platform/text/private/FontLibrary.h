// The process's font files: fontconfig chooses them, and each is loaded once and kept
// until exit, shared by every BFont. Thread-safe.
#pragma once

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "FontFace.h"

class FontLibrary {
public:
    static FontLibrary& Default();

    // The best installed match for a family or alias and either a style name or, when
    // `style` is empty, the bold and italic flags of `face`. Null only when nothing loads.
    const FontFace* Match(const char* family, const char* style, uint16 face);
    // Like Match, but null unless the match really has that family (and style, if given),
    // so that a misspelt name is reported instead of silently replaced.
    const FontFace* MatchExactly(const char* family, const char* style, uint16 face);
    // The font to draw `codepoint` with where `primary` lacks it: the first of the fonts
    // fontconfig ranks after `primary` that has it. Null when no installed font has it.
    // Asked of fontconfig once per font and character.
    const FontFace* FallbackFor(const FontFace& primary, uint32 codepoint);
    // Fallbacks looked up so far by the whole process: text drawn again must not add to it.
    static uint64 FallbackQueries() { return fallbackQueries.load(std::memory_order_relaxed); }

private:
    struct MatchResult {
        const FontFace* face = nullptr;
        bool exact = false;
    };

    FontLibrary();
    ~FontLibrary();
    MatchResult Find(const char* family, const char* style, uint16 face);
    MatchResult AskFontconfig(const char* family, const char* style, uint16 face);
    const FontFace* FaceFor(FontFileInfo info);
    FcFontSet* FallbackOrder(const FontFace& primary);
    const FontFace* FindFallback(const FontFace& primary, uint32 codepoint);

    struct FallbackKey {
        const FontFace* primary;
        uint32 codepoint;
        bool operator==(const FallbackKey&) const = default;
    };
    struct FallbackKeyHash {
        size_t operator()(const FallbackKey& key) const {
            return std::hash<const void*>()(key.primary) ^ (size_t(key.codepoint) * 0x9e3779b9u);
        }
    };

    static inline std::atomic<uint64> fallbackQueries = 0;

    std::mutex mutex;
    // Separate from mutex: rasterising must not wait for a fontconfig query.
    std::mutex freeTypeLock;
    FT_Library freeType = nullptr;
    FcConfig* fontconfig = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces;  // by path and index
    std::map<std::string, MatchResult> matches;              // by request
    // Every installed font ranked by fontconfig for a primary font, from the best.
    std::unordered_map<const FontFace*, FcFontSet*> fallbackOrders;
    std::unordered_map<FallbackKey, const FontFace*, FallbackKeyHash> fallbacks;
};
