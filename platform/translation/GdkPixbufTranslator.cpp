/*
 * Recognises a format by the signature patterns its GdkPixbuf loader declares, and hands decoding
 * to a helper under the format's name. Recognize returns the relevance of the first pattern that
 * matches, so the order of the array decides, not the highest relevance. The array is kept by
 * pointer and must outlive the translator.
 */
#include "GdkPixbufTranslator.h"

#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <utility>

namespace {

// Matches one signature pattern, as GdkPixbuf documents them: the mask holds ' ' (the byte
// must match), '!' (must differ), 'x' (any byte), 'z' (must be zero) and 'n' (must not be
// zero); a '*' at the start of the mask lets the pattern match anywhere, not only at the
// start.
bool MatchesAt(const GdkPixbufModulePattern& pattern, size_t skip, const uint8* data,
               size_t length) {
    // With `skip` 1 the '*' and the prefix byte paired with it are both passed over, so prefix and
    // mask stay aligned.
    const char* prefix = pattern.prefix + skip;
    const char* mask = pattern.mask != nullptr ? pattern.mask + skip : nullptr;
    size_t i = 0;
    // The prefix ends at its first zero byte, so a zero in the data can only be demanded by 'z'
    // over a non-zero filler.
    for (; prefix[i] != '\0'; i++) {
        if (i >= length)
            return false;
        const uint8 expected = uint8(prefix[i]);
        // Without a mask every byte must match.
        switch (mask != nullptr ? mask[i] : ' ') {
            case ' ':
                if (data[i] != expected)
                    return false;
                break;
            case '!':
                if (data[i] == expected)
                    return false;
                break;
            case 'z':
                if (data[i] != 0)
                    return false;
                break;
            case 'n':
                if (data[i] == 0)
                    return false;
                break;
            default:  // 'x'
                break;
        }
    }
    return true;
}

bool Matches(const GdkPixbufModulePattern& pattern, const uint8* header, size_t length) {
    const bool anywhere = pattern.mask != nullptr && pattern.mask[0] == '*';
    if (!anywhere)
        return MatchesAt(pattern, 0, header, length);
    // For prefix " <svg" with mask "*    " and data "ab<svg", offsets 0 and 1 fail on '<' and
    // offset 2 matches. The length shrinks with the offset, so no comparison reads past the
    // header.
    for (size_t offset = 0; offset < length; offset++) {
        if (MatchesAt(pattern, 1, header + offset, length - offset))
            return true;
    }
    return false;
}

}  // namespace

GdkPixbufTranslator::GdkPixbufTranslator(const GdkPixbufModulePattern* givenSignature,
                                         std::string givenFormatName, std::string givenDescription,
                                         std::string givenMimeType, DecodeHelper& givenHelper)
    : signature(givenSignature),
      helper(givenHelper),
      formatName(std::move(givenFormatName)),
      description(std::move(givenDescription)),
      mimeType(std::move(givenMimeType)) {}

int32 GdkPixbufTranslator::Recognize(const uint8* header, size_t length) const {
    // The array ends at an entry with a null prefix; a null array matches nothing.
    for (const GdkPixbufModulePattern* pattern = signature;
         pattern != nullptr && pattern->prefix != nullptr; pattern++) {
        if (Matches(*pattern, header, length))
            return pattern->relevance;
    }
    return 0;
}

status_t GdkPixbufTranslator::Decode(BPositionIO* source, uint64 maxPixels,
                                     BBitmap** outBitmap) const {
    return helper.Decode(formatName.c_str(), source, maxPixels, outBitmap);
}
