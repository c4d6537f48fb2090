// Encoders for generated pictures: PNG (libpng), JPEG (TurboJPEG), GIF, TIFF and PPM by
// hand, and whatever GdkPixbuf can save (BMP, ICO, WebP, AVIF, ...). Each returns the
// encoded file, empty when the picture cannot be encoded that way.
#pragma once

#include <string>
#include <vector>

#include "RgbaImage.h"

typedef std::vector<uint8> Bytes;

enum class PngLayout {
    Rgb,
    Rgba,
    Grey,
    Rgb16,
    // Indexed colours, with a transparency table when the picture has alpha; at most 256
    // distinct colours.
    Palette,
};

struct PngOptions {
    PngLayout layout = PngLayout::Rgb;
    bool interlaced = false;
    int compressionLevel = 6;
    // An EXIF orientation (1 to 8) stored in an eXIf chunk; 0 for none.
    int exifOrientation = 0;
    // The eXIf chunk after the image data rather than before it.
    bool exifAfterImageData = false;
};

Bytes EncodePng(const RgbaImage& image, const PngOptions& options = PngOptions());
// Quality 1 to 100, 4:2:0 subsampling; an EXIF orientation (1 to 8) goes into an APP1
// segment after the start marker, 0 for none.
Bytes EncodeJpeg(const RgbaImage& image, int quality, int exifOrientation = 0);
// Progressive, with its last scan repeated as often as asked: each repeat refines what is
// refined already, which decoders warn of and read on.
Bytes EncodeProgressiveJpeg(const RgbaImage& image, int quality, int repeatsOfLastScan = 0);
// CMYK as Adobe's programs write it: inverted, 255 for no ink; opaque pixels only.
Bytes EncodeCmykJpeg(const RgbaImage& image, int quality);
// Uncompressed RGB with an optional orientation tag (0 for none).
Bytes EncodeTiff(const RgbaImage& image, int orientation = 0);
// Binary PPM (P6).
Bytes EncodePpm(const RgbaImage& image);
// Through GdkPixbuf's saver for `type` ("bmp", "ico", "webp", "avif", ...), with its
// options as key, value pairs.
Bytes EncodeWithGdkPixbuf(const RgbaImage& image, const char* type,
                          const std::vector<std::pair<std::string, std::string>>& options = {});

// The EXIF structure (TIFF header and one IFD) holding only an orientation tag.
Bytes ExifOrientationBlock(int orientation);

bool WriteFile(const std::string& path, const Bytes& bytes);
