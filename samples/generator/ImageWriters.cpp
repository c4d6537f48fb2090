/*
 * Encodes pictures in memory as PNG, JPEG (baseline, progressive or CMYK), TIFF, PPM or whatever
 * GdkPixbuf can save, and writes the bytes to a file. PNG, TurboJPEG and GdkPixbuf do their own
 * compression, and their encoders return empty Bytes on failure; TIFF and PPM are laid out by
 * hand, uncompressed. ExifOrientationBlock serves both PNG and JPEG, which wrap the same small
 * TIFF structure differently. WriteFile does not tell an empty result from a picture, so callers
 * must check for one first.
 */
#include "ImageWriters.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace {

// For JPEG segment lengths and 16-bit PNG samples, both of which are big-endian.
void AppendBig16(Bytes& out, uint32 value) {
    out.push_back(uint8(value >> 8));
    out.push_back(uint8(value));
}

void AppendLittle16(Bytes& out, uint32 value) {
    out.push_back(uint8(value));
    out.push_back(uint8(value >> 8));
}

void AppendLittle32(Bytes& out, uint32 value) {
    AppendLittle16(out, value & 0xffff);
    AppendLittle16(out, value >> 16);
}

// One little-endian TIFF directory entry; values of up to four bytes sit in the entry.
void AppendTiffEntry(Bytes& out, uint16 tag, uint16 type, uint32 count, uint32 value) {
    AppendLittle16(out, tag);
    AppendLittle16(out, type);
    AppendLittle32(out, count);
    // A lone short occupies the first two bytes of the four-byte value field and the rest is zero.
    // In the other case `value` is either a long or, when the values need more than four bytes,
    // the offset where they are stored, as for EncodeTiff's three bit depths.
    if (type == 3 && count == 1) {
        AppendLittle16(out, value);
        AppendLittle16(out, 0);
    } else {
        AppendLittle32(out, value);
    }
}

constexpr uint16 kShort = 3;
constexpr uint16 kLong = 4;

struct PngPalette {
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    std::vector<uint8> indices;
};

// Alpha is part of the key, so one colour at two opacities takes two entries; colours and alphas
// stay parallel because PLTE and tRNS are matched by position. Returns false at the 257th
// combination, which an 8-bit index cannot name.
bool BuildPalette(const RgbaImage& image, PngPalette* palette) {
    std::map<uint32, uint8> known;
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            const uint32 key = uint32(c.red) << 24 | c.green << 16 | c.blue << 8 | c.alpha;
            auto found = known.find(key);
            if (found == known.end()) {
                if (known.size() == 256)
                    return false;
                found = known.emplace(key, uint8(known.size())).first;
                palette->colors.push_back({c.red, c.green, c.blue});
                palette->alphas.push_back(c.alpha);
            }
            palette->indices.push_back(found->second);
        }
    }
    return true;
}

struct PngLayoutInfo {
    int colorType;
    int bitDepth;
    int bytesPerPixel;
};

// Layouts without a case of their own are written as 8-bit RGB, here and in PngRowData; the two
// switches must agree, since the row pointers are computed from bytesPerPixel.
PngLayoutInfo InfoFor(PngLayout layout) {
    switch (layout) {
        case PngLayout::Rgba:
            return {PNG_COLOR_TYPE_RGBA, 8, 4};
        case PngLayout::Grey:
            return {PNG_COLOR_TYPE_GRAY, 8, 1};
        case PngLayout::Rgb16:
            return {PNG_COLOR_TYPE_RGB, 16, 6};
        case PngLayout::Palette:
            return {PNG_COLOR_TYPE_PALETTE, 8, 1};
        default:
            return {PNG_COLOR_TYPE_RGB, 8, 3};
    }
}

// The rows in the file's own sample layout.
Bytes PngRowData(const RgbaImage& image, PngLayout layout, const PngPalette& palette) {
    const PngLayoutInfo info = InfoFor(layout);
    Bytes data;
    data.reserve(size_t(image.Width()) * image.Height() * info.bytesPerPixel);
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            switch (layout) {
                case PngLayout::Rgba:
                    data.insert(data.end(), {c.red, c.green, c.blue, c.alpha});
                    break;
                case PngLayout::Grey:
                    // The weights add up to 1000, so white stays 255; pure red becomes 76.
                    data.push_back(uint8((c.red * 299 + c.green * 587 + c.blue * 114) / 1000));
                    break;
                case PngLayout::Rgb16:
                    // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and
                    // the full range is kept.
                    for (uint8 channel : {c.red, c.green, c.blue})
                        AppendBig16(data, channel * 257u);
                    break;
                case PngLayout::Palette:
                    // BuildPalette stored the indices row by row in this same order.
                    data.push_back(palette.indices[size_t(y) * image.Width() + x]);
                    break;
                default:
                    data.insert(data.end(), {c.red, c.green, c.blue});
                    break;
            }
        }
    }
    return data;
}

void AppendToBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Every libpng call happens in this frame, which sets the jump point and holds nothing
// that needs unwinding.
bool WritePngStream(png_structp png, png_infop info, const RgbaImage& image,
                    const PngOptions& options, const PngPalette& palette, png_bytep* rows,
                    const Bytes& exif, Bytes* out) {
    // A libpng error in any call below lands here. `out` may then hold part of a file, which
    // EncodePng discards.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const PngLayoutInfo layout = InfoFor(options.layout);
    png_set_write_fn(png, out, AppendToBytes, nullptr);
    // Any size the format allows, not libpng's default of a million pixels a side.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_set_compression_level(png, options.compressionLevel);
    png_set_IHDR(png, info, png_uint_32(image.Width()), png_uint_32(image.Height()),
                 layout.bitDepth, layout.colorType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (options.layout == PngLayout::Palette) {
        png_set_PLTE(png, info, palette.colors.data(), int(palette.colors.size()));
        // The alphas go in only when some pixel needs them; an opaque picture gets no tRNS chunk.
        if (!image.IsOpaque())
            png_set_tRNS(png, info, palette.alphas.data(), int(palette.alphas.size()), nullptr);
    }
    // libpng writes an eXIf it is given after the header once the rows are written.
    png_bytep exifData = const_cast<png_bytep>(exif.data());
    if (!exif.empty() && !options.exifAfterImageData)
        png_set_eXIf_1(png, info, png_uint_32(exif.size()), exifData);
    png_write_info(png, info);
    // Takes all rows at once, as interlacing needs, and makes the Adam7 passes itself.
    png_write_image(png, rows);
    if (!exif.empty() && options.exifAfterImageData)
        png_set_eXIf_1(png, info, png_uint_32(exif.size()), exifData);
    png_write_end(png, info);
    return true;
}

}  // namespace

// Returns empty Bytes when libpng fails or when the Palette layout meets more than 256
// combinations of colour and alpha. An exifOrientation of 0 means no eXIf chunk.
Bytes EncodePng(const RgbaImage& image, const PngOptions& options) {
    PngPalette palette;
    if (options.layout == PngLayout::Palette && !BuildPalette(image, &palette))
        return {};
    Bytes data = PngRowData(image, options.layout, palette);
    const size_t rowBytes = size_t(image.Width()) * InfoFor(options.layout).bytesPerPixel;
    // These point into `data`, which must not be resized until the picture is written. Each layout
    // uses whole bytes per pixel, so rows follow one another without padding.
    std::vector<png_bytep> rows(size_t(image.Height()));
    for (size_t y = 0; y < rows.size(); y++)
        rows[y] = data.data() + y * rowBytes;
    const Bytes exif =
        options.exifOrientation != 0 ? ExifOrientationBlock(options.exifOrientation) : Bytes();

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    Bytes out;
    const bool written = info != nullptr && WritePngStream(png, info, image, options, palette,
                                                           rows.data(), exif, &out);
    // Runs on success and failure alike; it does nothing when `png` is null and accepts a null
    // `info`.
    png_destroy_write_struct(&png, &info);
    return written ? out : Bytes();
}

// A bare little-endian TIFF structure of 26 bytes: 8 of header, 2 of entry count, one 12-byte
// entry with the orientation tag and 4 for the next directory's offset. PNG stores it as it is,
// while JPEG puts "Exif" and two zeros before it. The orientation is not checked, so values
// outside 1 to 8 are written too.
Bytes ExifOrientationBlock(int orientation) {
    Bytes tiff = {'I', 'I', 42, 0};
    AppendLittle32(tiff, 8);  // the first directory follows the header
    AppendLittle16(tiff, 1);
    AppendTiffEntry(tiff, 0x0112, kShort, 1, uint32(orientation));
    AppendLittle32(tiff, 0);  // no further directory
    return tiff;
}

namespace {

// Four bytes a pixel, rows packed, in TurboJPEG's `pixelFormat`.
Bytes CompressJpeg(const uint8* pixels, int32 width, int32 height, int pixelFormat, int quality,
                   int flags = 0) {
    tjhandle encoder = tjInitCompress();
    if (encoder == nullptr)
        return {};
    // Left null so that TurboJPEG allocates the buffer, which must then go back through tjFree.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // 4:2:0 sampling halves the colour resolution both ways, so sharp colour edges blur even at
    // the highest quality.
    const int failed = tjCompress2(encoder, pixels, width, width * 4, height, pixelFormat, &jpeg,
                                   &size, TJSAMP_420, quality, flags);
    Bytes out;
    if (failed == 0)
        out.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(encoder);
    return out;
}

// What Adobe's programs store for a colour: the share of white each ink leaves, the colour
// over its brightest channel, and the brightest channel as what black leaves.
void AppendInvertedCmyk(Bytes& out, Rgba colour) {
    const uint32 brightest = std::max({colour.red, colour.green, colour.blue});
    for (uint32 channel : {colour.red, colour.green, colour.blue})
        out.push_back(brightest == 0 ? 255 : uint8((channel * 255 + brightest / 2) / brightest));
    out.push_back(uint8(brightest));
}

}  // namespace

Bytes EncodeJpeg(const RgbaImage& image, int quality, int exifOrientation) {
    Bytes out = CompressJpeg(image.Bytes(), image.Width(), image.Height(), TJPF_RGBA, quality);
    if (out.empty() || exifOrientation == 0)
        return out;

    Bytes segment = {0xff, 0xe1};
    Bytes payload = {'E', 'x', 'i', 'f', 0, 0};
    const Bytes tiff = ExifOrientationBlock(exifOrientation);
    payload.insert(payload.end(), tiff.begin(), tiff.end());
    // The length counts its own two bytes but not the marker: 6 + 26 + 2 = 34.
    AppendBig16(segment, uint32(payload.size() + 2));
    segment.insert(segment.end(), payload.begin(), payload.end());
    // Directly after the two-byte start-of-image marker, ahead of every other segment.
    out.insert(out.begin() + 2, segment.begin(), segment.end());
    return out;
}

// Copies of the last scan go in before the end marker, each adding the scan's full size to the
// file while the frame's dimensions stay the same. With no repeats the file is an ordinary
// progressive JPEG.
Bytes EncodeProgressiveJpeg(const RgbaImage& image, int quality, int repeatsOfLastScan) {
    Bytes out = CompressJpeg(image.Bytes(), image.Width(), image.Height(), TJPF_RGBA, quality,
                             TJFLAG_PROGRESSIVE);
    // Entropy-coded data stuffs a zero after every 0xff, so the last 0xff 0xda starts the
    // last scan, which runs up to the end marker.
    size_t lastScan = 0;
    for (size_t i = 0; i + 1 < out.size(); i++) {
        if (out[i] == 0xff && out[i + 1] == 0xda)
            lastScan = i;
    }
    // Offset 0 holds the start-of-image marker, so a lastScan of 0 means no scan was found.
    if (lastScan == 0 || out.size() < 2)
        return {};
    const Bytes scan(out.begin() + ptrdiff_t(lastScan), out.end() - 2);
    // The end is looked up again on each round because inserting invalidates iterators; `scan` is
    // a separate copy for the same reason.
    for (int i = 0; i < repeatsOfLastScan; i++)
        out.insert(out.end() - 2, scan.begin(), scan.end());
    return out;
}

// Alpha is ignored. The inks are stored inverted, 255 meaning no ink, so white becomes four bytes
// of 255.
Bytes EncodeCmykJpeg(const RgbaImage& image, int quality) {
    Bytes inks;
    inks.reserve(size_t(image.Width()) * size_t(image.Height()) * 4);
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++)
            AppendInvertedCmyk(inks, image.At(x, y));
    }
    return CompressJpeg(inks.data(), image.Width(), image.Height(), TJPF_CMYK, quality);
}

// Writes one uncompressed strip of RGB without alpha, in the order header, directory, bit depths,
// pixels. All offsets are worked out beforehand, so a change to the directory must be matched in
// `entries`. Width * height * 3 and the offsets must fit in 32 bits. An orientation of 0 leaves
// the tag out.
Bytes EncodeTiff(const RgbaImage& image, int orientation) {
    const uint32 width = uint32(image.Width());
    const uint32 height = uint32(image.Height());
    const uint16 entries = orientation != 0 ? 11 : 10;
    // An entry count of 2 bytes, 12 bytes an entry and a 4-byte link to the next directory. Ten
    // entries make 126 bytes, which puts the bit depths at 134 and the pixels at 140; the
    // orientation entry moves both on by 12.
    const uint32 directorySize = 2 + entries * 12u + 4;
    const uint32 bitsOffset = 8 + directorySize;
    const uint32 pixelsOffset = bitsOffset + 6;

    Bytes out = {'I', 'I', 42, 0};
    AppendLittle32(out, 8);
    AppendLittle16(out, entries);
    AppendTiffEntry(out, 256, kLong, 1, width);
    AppendTiffEntry(out, 257, kLong, 1, height);
    AppendTiffEntry(out, 258, kShort, 3, bitsOffset);
    AppendTiffEntry(out, 259, kShort, 1, 1);  // no compression
    AppendTiffEntry(out, 262, kShort, 1, 2);  // RGB
    AppendTiffEntry(out, 273, kLong, 1, pixelsOffset);
    // TIFF wants entries in ascending tag order, so this one belongs between 273 and 277.
    if (orientation != 0)
        AppendTiffEntry(out, 274, kShort, 1, uint32(orientation));
    AppendTiffEntry(out, 277, kShort, 1, 3);
    // As many rows per strip as the picture has, which makes it the single strip that tags 273 and
    // 279 describe.
    AppendTiffEntry(out, 278, kLong, 1, height);
    AppendTiffEntry(out, 279, kLong, 1, width * height * 3);
    AppendTiffEntry(out, 284, kShort, 1, 1);  // channels interleaved
    AppendLittle32(out, 0);
    // The three 16-bit depths that tag 258 points to; these are the 6 bytes between bitsOffset and
    // pixelsOffset.
    for (int i = 0; i < 3; i++)
        AppendLittle16(out, 8);
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            out.insert(out.end(), {c.red, c.green, c.blue});
        }
    }
    return out;
}

Bytes EncodePpm(const RgbaImage& image) {
    char header[64];
    // Two ints of at most 11 characters and the fixed text stay far below 64 bytes, so the header
    // is never cut and `length` is what was really written.
    const int length =
        std::snprintf(header, sizeof(header), "P6\n%d %d\n255\n", image.Width(), image.Height());
    Bytes out(header, header + length);
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            out.insert(out.end(), {c.red, c.green, c.blue});
        }
    }
    return out;
}

namespace {

// A pixbuf holding a copy of the picture, without alpha when it is opaque, since several
// savers refuse or mishandle an alpha channel.
GdkPixbuf* PixbufOf(const RgbaImage& image) {
    const bool alpha = !image.IsOpaque();
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, image.Width(), image.Height());
    if (pixbuf == nullptr)
        return nullptr;
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf);
    for (int32 y = 0; y < image.Height(); y++) {
        for (int32 x = 0; x < image.Width(); x++) {
            const Rgba c = image.At(x, y);
            // Rows may be padded, so each is found by the stride rather than by width * channels.
            guint8* out = pixels + y * stride + x * channels;
            out[0] = c.red;
            out[1] = c.green;
            out[2] = c.blue;
            if (alpha)
                out[3] = c.alpha;
        }
    }
    return pixbuf;
}

}  // namespace

// `type` is the name of a GdkPixbuf saver and `options` are passed to it as they are. An unknown
// type, a refused option or a failed save gives empty Bytes, and the error's text is dropped.
Bytes EncodeWithGdkPixbuf(const RgbaImage& image, const char* type,
                          const std::vector<std::pair<std::string, std::string>>& options) {
    GdkPixbuf* pixbuf = PixbufOf(image);
    if (pixbuf == nullptr)
        return {};
    // Two parallel arrays, each ended by a null as GdkPixbuf expects. They borrow the strings in
    // `options`, which outlive the call.
    std::vector<char*> keys;
    std::vector<char*> values;
    for (const auto& [key, value] : options) {
        keys.push_back(const_cast<char*>(key.c_str()));
        values.push_back(const_cast<char*>(value.c_str()));
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    gchar* buffer = nullptr;
    gsize size = 0;
    GError* error = nullptr;
    const bool saved = gdk_pixbuf_save_to_bufferv(pixbuf, &buffer, &size, type, keys.data(),
                                                  values.data(), &error);
    Bytes out;
    if (saved)
        out.assign(buffer, buffer + size);
    g_free(buffer);
    g_clear_error(&error);
    g_object_unref(pixbuf);
    return out;
}

// Replaces an existing file. Empty `bytes` leave an empty file and count as success; after a
// failed write, a partial file may remain.
bool WriteFile(const std::string& path, const Bytes& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that the file is closed even after a short write. Its result matters
    // as well: buffered data may reach the disk only here, so a full disk can show up this late.
    return std::fclose(file) == 0 && written;
}
