#include "FontRuns.h"

#include <utility>

#include "FontLibrary.h"
#include "TextTruncation.h"

namespace {

// How a character takes part in choosing runs.
enum class Kind : uint8 {
    LeftToRight,  // a letter of a left-to-right script
    RightToLeft,  // a letter of a right-to-left script
    Digit,        // always left to right, in any script
    Neutral,      // spaces and punctuation: right to left only between right-to-left letters
    Mark,         // combining marks and joiners: with the character before them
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

Kind KindOfAscii(uint32 codepoint) {
    if ((codepoint | 0x20) >= 'a' && (codepoint | 0x20) <= 'z')
        return Kind::LeftToRight;
    if (codepoint >= '0' && codepoint <= '9')
        return Kind::Digit;
    // Control characters are formats to Unicode, and join what is around them.
    return codepoint < 0x20 || codepoint == 0x7f ? Kind::Mark : Kind::Neutral;
}

Kind KindOf(uint32 codepoint) {
    if (codepoint < 128)
        return KindOfAscii(codepoint);
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    switch (hb_unicode_general_category(unicode, codepoint)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return Kind::Mark;
        case HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER:
            return Kind::Digit;
        default:
            break;
    }
    const hb_script_t script = hb_unicode_script(unicode, codepoint);
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
        return Kind::Neutral;
    return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? Kind::RightToLeft
                                                                          : Kind::LeftToRight;
}

// Whether a neutral character at `index` lies between right-to-left letters.
class NeutralResolver {
public:
    explicit NeutralResolver(const std::vector<Character>& characters)
        : characters_(characters) {}

    bool BetweenRightToLeft(size_t index, bool afterRightToLeft) {
        if (!afterRightToLeft)
            return false;
        if (index >= searchedUpTo_) {
            searchedUpTo_ = index;
            while (searchedUpTo_ < characters_.size() && !IsLetter(characters_[searchedUpTo_]))
                searchedUpTo_++;
        }
        return searchedUpTo_ < characters_.size() &&
               characters_[searchedUpTo_].kind == Kind::RightToLeft;
    }

private:
    static bool IsLetter(const Character& character) {
        return character.kind == Kind::LeftToRight || character.kind == Kind::RightToLeft;
    }

    const std::vector<Character>& characters_;
    size_t searchedUpTo_ = 0;  // the next letter at or after the last neutral asked about
};

// The font for a character that is not a mark: the previous character's font keeps
// spaces and punctuation it has, so a fallback run is not cut at every space.
const FontFace* FaceFor(const FontFace& primary, const FontFace* previous,
                        const Character& character) {
    const bool common = character.kind == Kind::Neutral || character.kind == Kind::Digit;
    if (common && previous != nullptr && previous->HasCharacter(character.codepoint))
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
};
thread_local Spares tSpares;

}  // namespace

FontRuns::FontRuns(const FontFace& primary, std::string_view text)
    : runs_(std::exchange(tSpares.runs, nullptr)) {
    if (runs_ == nullptr)
        runs_ = std::make_unique<std::vector<FontRun>>();
    runs_->clear();
    std::vector<Character>& characters = tSpares.characters;
    std::vector<int32>& starts = tSpares.starts;
    characters.clear();
    starts.clear();
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        const uint32 codepoint = DecodeAt(text, at, length);
        characters.push_back({codepoint, KindOf(codepoint)});
        starts.push_back(int32(at));
        at += length;
    }
    starts.push_back(int32(text.size()));

    NeutralResolver neutrals(characters);
    bool afterRightToLeft = false;
    const FontFace* face = nullptr;
    hb_direction_t direction = HB_DIRECTION_LTR;
    for (size_t i = 0; i < characters.size(); i++) {
        const Character& character = characters[i];
        if (character.kind != Kind::Mark || face == nullptr) {
            face = FaceFor(primary, face, character);
            if (character.kind == Kind::LeftToRight || character.kind == Kind::RightToLeft)
                afterRightToLeft = character.kind == Kind::RightToLeft;
            const bool rightToLeft =
                character.kind == Kind::RightToLeft ||
                (character.kind == Kind::Neutral && neutrals.BetweenRightToLeft(i, afterRightToLeft));
            direction = rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR;
        }
        const int32 length = starts[i + 1] - starts[i];
        if (!runs_->empty() && runs_->back().face == face && runs_->back().direction == direction)
            runs_->back().length += length;
        else
            runs_->push_back({face, starts[i], length, direction});
    }
}

FontRuns::~FontRuns() {
    if (tSpares.runs == nullptr)
        tSpares.runs = std::move(runs_);
}
