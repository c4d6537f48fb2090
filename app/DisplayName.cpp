#include "DisplayName.h"

#include "SupportDefs.h"

namespace {

constexpr std::string_view kReplacement = "\xef\xbf\xbd";

struct SequenceShape {
    size_t length;  // 0 for a byte that starts no sequence
    uint8 secondLow;
    uint8 secondHigh;
};

// The length of the sequence a lead byte starts and the range its second byte must lie in,
// which rules out overlong forms, surrogates and code points above U+10FFFF.
SequenceShape ShapeOf(uint8 lead) {
    if (lead < 0x80)
        return {1, 0, 0};
    if (lead >= 0xc2 && lead <= 0xdf)
        return {2, 0x80, 0xbf};
    if (lead == 0xe0)
        return {3, 0xa0, 0xbf};
    if (lead == 0xed)
        return {3, 0x80, 0x9f};
    if (lead >= 0xe1 && lead <= 0xef)
        return {3, 0x80, 0xbf};
    if (lead == 0xf0)
        return {4, 0x90, 0xbf};
    if (lead >= 0xf1 && lead <= 0xf3)
        return {4, 0x80, 0xbf};
    if (lead == 0xf4)
        return {4, 0x80, 0x8f};
    return {0, 0, 0};
}

// How many bytes from `at` on form a well-formed sequence (its whole length), or, as a
// negative number, how many form the longest ill-formed start of one (at least 1).
long MeasureSequence(std::string_view text, size_t at) {
    const SequenceShape shape = ShapeOf(uint8(text[at]));
    if (shape.length == 0)
        return -1;
    for (size_t i = 1; i < shape.length; i++) {
        if (at + i >= text.size())
            return -long(i);
        const uint8 byte = uint8(text[at + i]);
        const uint8 low = i == 1 ? shape.secondLow : 0x80;
        const uint8 high = i == 1 ? shape.secondHigh : 0xbf;
        if (byte < low || byte > high)
            return -long(i);
    }
    return long(shape.length);
}

}  // namespace

std::string DisplayName(std::string_view name) {
    std::string shown;
    shown.reserve(name.size());
    for (size_t at = 0; at < name.size();) {
        const long measured = MeasureSequence(name, at);
        if (measured > 0) {
            shown.append(name.substr(at, size_t(measured)));
            at += size_t(measured);
        } else {
            shown.append(kReplacement);
            at += size_t(-measured);
        }
    }
    return shown;
}
