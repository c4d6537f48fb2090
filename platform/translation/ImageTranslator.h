// One image decoder in the roster: it recognises its format by the first bytes of a
// stream and decodes a whole stream into a new bitmap. Implementations hold no state of a
// decoding between calls, so one instance serves every thread at once.
#pragma once

#include "Bitmap.h"
#include "DataIO.h"

class ImageTranslator {
public:
    virtual ~ImageTranslator() = default;

    // The format's description ("PNG image") and MIME type ("image/png").
    virtual const char* Name() const = 0;
    virtual const char* MimeType() const = 0;

    // 0 when `header`, the first bytes of a stream, is not this format; up to 100 for a
    // certain match.
    virtual int32 Recognize(const uint8* header, size_t length) const = 0;

    // Decodes `source` from its start into a new B_RGB32 bitmap (B_RGBA32 with straight
    // alpha when the image has transparency), turned upright when the image says how it
    // was taken. An image of more than `maxPixels` pixels is refused with B_NO_MEMORY from
    // its header, before its pixels are allocated. B_NO_TRANSLATOR when the data is a
    // variant of the format this translator cannot read, B_ILLEGAL_DATA for broken or
    // truncated data, B_INTERRUPTED when a DecodeStop on this thread asked it to stop (a
    // translator may also decode to the end regardless).
    virtual status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const = 0;

    // As Decode, for a picture wanted at coverWidth x coverHeight (upright) or larger: a
    // format that decodes at a fraction of its size for less work (JPEG) may deliver the
    // smallest such fraction that still covers it. The others deliver the whole picture.
    virtual status_t DecodeCovering(BPositionIO* source, uint64 maxPixels, int32 coverWidth,
                                    int32 coverHeight, BBitmap** outBitmap) const {
        (void)coverWidth;
        (void)coverHeight;
        return Decode(source, maxPixels, outBitmap);
    }
};

// Whether a width × height image fits within `maxPixels`.
inline bool FitsPixelLimit(uint64 width, uint64 height, uint64 maxPixels) {
    return width <= maxPixels && (width == 0 || height <= maxPixels / width);
}
