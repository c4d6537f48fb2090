// PNG through libpng, its rows decoded straight into the bitmap: B_RGB32 for opaque
// images, B_RGBA32 with straight alpha for images with an alpha channel or a transparent
// colour. An eXIf orientation tag is honoured as for JPEG.
#pragma once

#include "ImageTranslator.h"

class PngTranslator : public ImageTranslator {
public:
    const char* Name() const override { return "PNG image"; }
    const char* MimeType() const override { return "image/png"; }
    int32 Recognize(const uint8* header, size_t length) const override;
    status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const override;
};
