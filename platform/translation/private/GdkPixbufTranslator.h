// One of the formats that GdkPixbuf's installed loaders read (GIF, BMP, TIFF, WebP, SVG,
// ...), recognised by the signature patterns the loader declares. The loader itself runs
// in the decoding helper process, out of harm's way (see DecodeHelper.h); the picture
// comes back upright in the kit's 32-bit layout.
#pragma once

#include <string>

#include "DecodeHelper.h"
#include "ImageTranslator.h"

typedef struct _GdkPixbufModulePattern GdkPixbufModulePattern;

class GdkPixbufTranslator : public ImageTranslator {
public:
    // `signature` is the format's list of patterns, as GdkPixbuf lists its formats, and
    // lives as long as the process, as must `helper`; `formatName` is the loader's name.
    GdkPixbufTranslator(const GdkPixbufModulePattern* signature, std::string formatName,
                        std::string description, std::string mimeType,
                        DecodeHelper& helper = DecodeHelper::Default());

    const char* Name() const override { return description.c_str(); }
    const char* MimeType() const override { return mimeType.c_str(); }
    int32 Recognize(const uint8* header, size_t length) const override;
    // Refuses an oversized picture from its header, or when its loader reports the size,
    // which loaders do before allocating its pixels; and a picture whose data ends early.
    status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const override;

private:
    const GdkPixbufModulePattern* signature;
    DecodeHelper& helper;
    std::string formatName;  // the loader's name, such as "gif"
    std::string description;
    std::string mimeType;
};
