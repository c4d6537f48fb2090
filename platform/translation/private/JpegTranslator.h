// JPEG through libjpeg-turbo's TurboJPEG API, decoded straight into the bitmap's B_RGB32
// pixels (CMYK converted in place) and turned upright by the EXIF orientation tag. A file
// whose data ends before its picture does is refused, one far too small for its frame even
// before the picture's pixels are allocated.
#pragma once

#include "ImageTranslator.h"

class JpegTranslator : public ImageTranslator {
public:
    const char* Name() const override { return "JPEG image"; }
    const char* MimeType() const override { return "image/jpeg"; }
    int32 Recognize(const uint8* header, size_t length) const override;
    status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const override;
};
