// One of the formats that GdkPixbuf's installed loaders read (GIF, BMP, TIFF, WebP, SVG,
// ...), recognised by the signature patterns the loader declares and decoded by that
// loader. The picture is turned upright by its orientation option and copied into the
// kit's 32-bit layout, GdkPixbuf keeping red first.
#pragma once

#include <string>

#include "ImageTranslator.h"

typedef struct _GdkPixbufFormat GdkPixbufFormat;

class GdkPixbufTranslator : public ImageTranslator {
public:
    // `format` comes from gdk_pixbuf_get_formats() and lives as long as the process.
    explicit GdkPixbufTranslator(GdkPixbufFormat* format);

    const char* Name() const override { return description_.c_str(); }
    const char* MimeType() const override { return mimeType_.c_str(); }
    int32 Recognize(const uint8* header, size_t length) const override;
    // Refuses an oversized picture when its loader reports the size, which loaders do
    // before allocating its pixels.
    status_t Decode(BPositionIO* source, uint64 maxPixels, BBitmap** outBitmap) const override;

private:
    GdkPixbufFormat* format_;
    std::string formatName_;  // the loader's name, such as "gif"
    std::string description_;
    std::string mimeType_;
};
