// The process's font files: fontconfig chooses them, and each is loaded once and kept
// until exit, shared by every BFont. Thread-safe.
#pragma once

#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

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

    std::mutex mutex_;
    // Separate from mutex_: rasterising must not wait for a fontconfig query.
    std::mutex freeTypeLock_;
    FT_Library freeType_ = nullptr;
    FcConfig* fontconfig_ = nullptr;
    std::map<std::string, std::unique_ptr<FontFace>> faces_;  // by path and index
    std::map<std::string, MatchResult> matches_;              // by request
};
