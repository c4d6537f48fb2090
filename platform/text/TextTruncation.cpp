/*
 * Shortens text to a given width by putting an ellipsis in place of characters at the beginning,
 * middle or end. TruncateToWidth finds the character boundaries, then searches for the largest
 * number of characters whose Candidate still fits. Cuts fall only on those boundaries, so no valid
 * UTF-8 sequence is split.
 */
#include "TextTruncation.h"

#include <vector>

#include "Font.h"

size_t Utf8SequenceLength(std::string_view text, size_t at) {
    const uint8 lead = uint8(text[at]);
    size_t length = 1;
    uint8 low = 0x80;  // the range allowed for the second byte
    uint8 high = 0xbf;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : low;    // no overlong forms
        high = lead == 0xed ? 0x9f : high;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : low;
        high = lead == 0xf4 ? 0x8f : high;  // nothing beyond U+10FFFF
    }
    // Bytes that cannot lead a sequence, and sequences cut off by the end of the text, count as
    // one byte, so callers always move forward.
    if (length == 1 || at + length > text.size())
        return 1;
    for (size_t i = 1; i < length; i++) {
        const uint8 byte = uint8(text[at + i]);
        if (byte < (i == 1 ? low : 0x80) || byte > (i == 1 ? high : 0xbf))
            return 1;
    }
    return length;
}

namespace {

// Where each character starts, followed by the text's length.
std::vector<size_t> CharacterBoundaries(std::string_view text) {
    std::vector<size_t> boundaries;
    for (size_t at = 0; at < text.size(); at += Utf8SequenceLength(text, at))
        boundaries.push_back(at);
    boundaries.push_back(text.size());
    return boundaries;
}

// The text keeping `kept` of its characters around the ellipsis.
std::string Candidate(std::string_view text, const std::vector<size_t>& boundaries, uint32 mode,
                      size_t kept) {
    const size_t characters = boundaries.size() - 1;
    size_t head = kept;
    if (mode == B_TRUNCATE_BEGINNING)
        head = 0;
    else if (mode == B_TRUNCATE_MIDDLE)
        head = (kept + 1) / 2;
    const size_t tail = kept - head;
    std::string result(text.substr(0, boundaries[head]));
    result += kEllipsis;
    // With no tail this starts at the text's length and adds nothing.
    result += text.substr(boundaries[characters - tail]);
    return result;
}

}  // namespace

std::string TruncateToWidth(std::string_view text, uint32 mode, float width,
                            const std::function<float(std::string_view)>& widthOf) {
    if (widthOf(text) <= width)
        return std::string(text);
    const std::vector<size_t> boundaries = CharacterBoundaries(text);
    auto fits = [&](size_t kept) {
        return widthOf(Candidate(text, boundaries, mode, kept)) <= width;
    };
    // Not even the bare ellipsis fits, so the result is empty.
    if (!fits(0))
        return {};
    // fits(low) holds and the whole text (all characters kept) does not fit.
    size_t low = 0;
    size_t high = boundaries.size() - 1;
    // With 6 characters of which 3 fit: 3 fits, 4 does not, and the search ends at 3. This relies
    // on candidates not getting narrower as more is kept.
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        (fits(middle) ? low : high) = middle;
    }
    return Candidate(text, boundaries, mode, low);
}
