#include "FontRuns.h"

#include <fribidi.h>

#include <algorithm>
#include <utility>

#include "FontLibrary.h"
#include "TextTruncation.h"

namespace {

// How a character takes part in choosing fonts.
enum class Kind : uint8 {
    Letter,
    Common,  // spaces, punctuation and digits, which many fonts share
    Mark,    // combining marks, joiners and controls: in the font of the character before
};

struct Character {
    uint32 codepoint;
    Kind kind;
};

constexpr uint32 kReplacement = 0xfffd;

uint32 DecodeAt(std::string_view text, size_t at, size_t length) {
    const uint8 lead = uint8(text[at]);
    if (length == 1)
        return lead < 0x80 ? lead : kReplacement;
    uint32 codepoint = lead & (0xff >> (length + 1));
    for (size_t i = 1; i < length; i++)
        codepoint = (codepoint << 6) | (uint8(text[at + i]) & 0x3f);
    return codepoint;
}

Kind KindOf(uint32 codepoint) {
    if (codepoint < 128) {
        if ((codepoint | 0x20) >= 'a' && (codepoint | 0x20) <= 'z')
            return Kind::Letter;
        return codepoint < 0x20 || codepoint == 0x7f ? Kind::Mark : Kind::Common;
    }
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    switch (hb_unicode_general_category(unicode, codepoint)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return Kind::Mark;
        default:
            break;
    }
    const hb_script_t script = hb_unicode_script(unicode, codepoint);
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN
               ? Kind::Common
               : Kind::Letter;
}

// Whether the character can change the order or direction of what is around it. None
// below U+0590 (ASCII, Latin, Greek, Cyrillic) does, so most text skips the algorithm.
bool IsBidirectional(uint32 codepoint) {
    if (codepoint < 0x590)
        return false;
    const FriBidiCharType type = fribidi_get_bidi_type(codepoint);
    return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type) || FRIBIDI_IS_EXPLICIT(type) ||
           FRIBIDI_IS_ISOLATE(type);
}

// The font for a character that is not a mark: the previous character's font keeps
// spaces, punctuation and digits it has, so a fallback run is not cut at every space.
const FontFace* FaceFor(const FontFace& primary, const FontFace* previous,
                        const Character& character) {
    if (character.kind == Kind::Common && previous != nullptr &&
        previous->HasCharacter(character.codepoint))
        return previous;
    if (primary.HasCharacter(character.codepoint))
        return &primary;
    const FontFace* fallback = FontLibrary::Default().FallbackFor(primary, character.codepoint);
    return fallback != nullptr ? fallback : &primary;
}

struct Spares {
    std::unique_ptr<std::vector<FontRun>> runs;
    std::vector<Character> characters;
    std::vector<int32> starts;  // each character's first byte, then the text's length
    std::vector<FriBidiChar> codepoints;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiBracketType> brackets;
    std::vector<FriBidiLevel> levels;
};
thread_local Spares tSpares;

// The embedding level of every character, all 0 when FriBidi fails.
const std::vector<FriBidiLevel>& BidirectionalLevels(const std::vector<Character>& characters) {
    Spares& spares = tSpares;
    const size_t count = characters.size();
    spares.codepoints.resize(count);
    for (size_t i = 0; i < count; i++)
        spares.codepoints[i] = characters[i].codepoint;
    spares.types.resize(count);
    spares.brackets.resize(count);
    spares.levels.assign(count, 0);
    const FriBidiStrIndex length = FriBidiStrIndex(count);
    fribidi_get_bidi_types(spares.codepoints.data(), length, spares.types.data());
    fribidi_get_bracket_types(spares.codepoints.data(), length, spares.types.data(),
                              spares.brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(spares.types.data(), spares.brackets.data(), length,
                                            &direction, spares.levels.data()) == 0)
        spares.levels.assign(count, 0);
    return spares.levels;
}

// From logical to visual order: from the highest level down to the lowest odd one, every
// stretch of runs at that level or above is reversed.
void Reorder(std::vector<FontRun>& runs) {
    uint8 highest = 0;
    uint8 lowestOdd = 255;
    for (const FontRun& run : runs) {
        highest = std::max(highest, run.level);
        if (run.level & 1)
            lowestOdd = std::min(lowestOdd, run.level);
    }
    for (int32 level = highest; level >= lowestOdd; level--) {
        for (auto from = runs.begin(); from != runs.end();) {
            if (from->level < level) {
                ++from;
                continue;
            }
            auto to = std::find_if(from, runs.end(), [&](const FontRun& run) { return run.level < level; });
            std::reverse(from, to);
            from = to;
        }
    }
}

// Whether `face` has every character of `text` and all of them are ASCII: most titles, which
// are then one run without further ado.
bool IsAsciiIn(const FontFace& face, std::string_view text) {
    for (char byte : text) {
        if (uint8(byte) >= 0x80 || !face.HasCharacter(uint8(byte)))
            return false;
    }
    return true;
}

}  // namespace

FontRuns::FontRuns(const FontFace& primary, std::string_view text)
    : runs(std::exchange(tSpares.runs, nullptr)) {
    if (runs == nullptr)
        runs = std::make_unique<std::vector<FontRun>>();
    runs->clear();
    if (IsAsciiIn(primary, text)) {
        if (!text.empty())
            runs->push_back({&primary, 0, int32(text.size()), 0});
        return;
    }
    std::vector<Character>& characters = tSpares.characters;
    std::vector<int32>& starts = tSpares.starts;
    characters.clear();
    starts.clear();
    bool bidirectional = false;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        const uint32 codepoint = DecodeAt(text, at, length);
        characters.push_back({codepoint, KindOf(codepoint)});
        starts.push_back(int32(at));
        bidirectional = bidirectional || IsBidirectional(codepoint);
        at += length;
    }
    starts.push_back(int32(text.size()));
    const std::vector<FriBidiLevel>* levels =
        bidirectional ? &BidirectionalLevels(characters) : nullptr;

    const FontFace* face = nullptr;
    for (size_t i = 0; i < characters.size(); i++) {
        if (characters[i].kind != Kind::Mark || face == nullptr)
            face = FaceFor(primary, face, characters[i]);
        const uint8 level = levels != nullptr ? uint8((*levels)[i]) : 0;
        const int32 length = starts[i + 1] - starts[i];
        if (!runs->empty() && runs->back().face == face && runs->back().level == level)
            runs->back().length += length;
        else
            runs->push_back({face, starts[i], length, level});
    }
    if (bidirectional)
        Reorder(*runs);
}

FontRuns::~FontRuns() {
    if (tSpares.runs == nullptr)
        tSpares.runs = std::move(runs);
}
