// JPEG through libjpeg-turbo, decoded a few rows at a time straight into the bitmap's
// B_RGB32 pixels (CMYK converted in place), already upright by the EXIF orientation tag: a
// turned picture takes no more memory than its unturned twin. Asked for a smaller size, it
// decodes at 1/2, 1/4 or 1/8 of the picture's. A file whose data ends before its picture
// does is refused, one far too small for its frame even before the picture's pixels are
// allocated.
#pragma once

#include "ImageTranslator.h"

class JpegTranslator : public ImageTranslator {
public:
    const char* Name() const override { return "JPEG image"; }
    const char* MimeType() const override { return "image/jpeg"; }
    int32 Recognize(const uint8* header, size_t length) const override;
    status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const override;
    status_t DecodeCovering(BPositionIO* source, uint64 maxPixels, int32 coverWidth,
                            int32 coverHeight, BBitmap** outBitmap) const override;
};
