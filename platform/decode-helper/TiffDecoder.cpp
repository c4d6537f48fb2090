#include "TiffDecoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
// The kit names its own fixed-width types as libtiff's old ones were.
#define TIFF_DISABLE_DEPRECATED
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tiff_decoder {

namespace {

using decode_protocol::FitsBitmap;
using decode_protocol::FitsPixels;
using pixbuf_decoder::PixbufPtr;

// The bytes that libtiff reads, through the procedures below.
struct MemoryFile {
    const uint8* data;
    uint64 size;
    uint64 position = 0;
};

MemoryFile* FileOf(thandle_t handle) {
    return static_cast<MemoryFile*>(handle);
}

tmsize_t ReadMemory(thandle_t handle, void* buffer, tmsize_t size) {
    MemoryFile* file = FileOf(handle);
    if (size < 0)
        return -1;
    if (file->position >= file->size)
        return 0;
    const uint64 count = std::min(uint64(size), file->size - file->position);
    std::memcpy(buffer, file->data + file->position, size_t(count));
    file->position += count;
    return tmsize_t(count);
}

tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return -1;
}

// A move back from the current position or the end comes as an offset wrapped around.
toff_t SeekMemory(thandle_t handle, toff_t offset, int whence) {
    MemoryFile* file = FileOf(handle);
    if (whence == SEEK_SET) {
        file->position = offset;
        return file->position;
    }
    if (whence != SEEK_CUR && whence != SEEK_END)
        return toff_t(-1);
    const uint64 base = whence == SEEK_CUR ? file->position : file->size;
    const int64 move = int64(offset);
    if (move < 0 && uint64(-(move + 1)) >= base)
        return toff_t(-1);
    file->position = base + uint64(move);
    return file->position;
}

int CloseNothing(thandle_t) {
    return 0;
}

toff_t SizeOfMemory(thandle_t handle) {
    return FileOf(handle)->size;
}

// Uncompressed strips and tiles are then read in place.
int MapMemory(thandle_t handle, void** base, toff_t* size) {
    *base = const_cast<uint8*>(FileOf(handle)->data);
    *size = FileOf(handle)->size;
    return 1;
}

void UnmapNothing(thandle_t, void*, toff_t) {}

// Reports that the picture could not be read say all there is; the result says the rest.
int Ignore(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffClose>;

TiffPtr Open(MemoryFile* file) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options != nullptr) {
        TIFFOpenOptionsSetErrorHandlerExtR(options, Ignore, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, Ignore, nullptr);
    }
    TIFF* tiff = TIFFClientOpenExt("picture", "r", file, ReadMemory, WriteNothing, SeekMemory,
                                   CloseNothing, SizeOfMemory, MapMemory, UnmapNothing, options);
    if (options != nullptr)
        TIFFOpenOptionsFree(options);
    return TiffPtr(tiff);
}

void FreePixels(guchar* pixels, gpointer) {
    g_free(pixels);
}

// RGBA rows packed without padding, as libtiff's RGBA interface fills them.
PixbufPtr NewPicture(uint32 width, uint32 height) {
    auto* pixels = static_cast<guchar*>(g_try_malloc_n(height, size_t(width) * 4));
    if (pixels == nullptr)
        return nullptr;
    return PixbufPtr(gdk_pixbuf_new_from_data(pixels, GDK_COLORSPACE_RGB, TRUE, 8, int(width),
                                              int(height), int(width) * 4, FreePixels, nullptr));
}

uint16 OrientationOf(TIFF* tiff) {
    uint16 orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    return orientation >= ORIENTATION_TOPLEFT && orientation <= ORIENTATION_LEFTBOT
               ? orientation
               : ORIENTATION_TOPLEFT;
}

// Samples that are copied as they stand: 8 bits, interleaved, RGB or grey with 0 for
// black, optionally followed by unassociated alpha. libtiff's RGBA interface would
// premultiply that alpha in some of these and not in others.
struct SampleLayout {
    uint32 colours;  // 3 for RGB, 1 for grey
    bool alpha;
    uint32 Samples() const { return colours + (alpha ? 1 : 0); }
};

bool HasPlainSamples(TIFF* tiff, SampleLayout* layout) {
    uint16 bits = 0, samples = 0, planar = 0, format = 0, photometric = 0, extraCount = 0;
    uint16* extras = nullptr;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extras);
    if (!TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) || bits != 8 ||
        planar != PLANARCONFIG_CONTIG || format != SAMPLEFORMAT_UINT)
        return false;
    if (photometric != PHOTOMETRIC_RGB && photometric != PHOTOMETRIC_MINISBLACK)
        return false;
    const uint32 colours = photometric == PHOTOMETRIC_RGB ? 3 : 1;
    if (samples == colours && extraCount == 0) {
        *layout = {colours, false};
        return true;
    }
    if (samples == colours + 1 && extraCount == 1 && extras[0] == EXTRASAMPLE_UNASSALPHA) {
        *layout = {colours, true};
        return true;
    }
    return false;
}

// The file's strips or tiles, as blocks of pixels.
struct Blocks {
    bool tiled;
    uint32 width;
    uint32 height;
};

// False for blocks of no pixels, or of more than the picture may have.
bool BlocksOf(TIFF* tiff, uint32 width, uint32 height, uint64 maxPixels, Blocks* blocks) {
    if (TIFFIsTiled(tiff)) {
        *blocks = {true, 0, 0};
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &blocks->width);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &blocks->height);
    } else {
        uint32 rows = 0;
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
        *blocks = {false, width, std::min(rows, height)};
    }
    return blocks->width > 0 && blocks->height > 0 &&
           FitsPixels(blocks->width, blocks->height, maxPixels);
}

// Copies the `columns` × `rows` pixels of a block that lie inside the picture, whose top
// left corner is at (left, top).
void CopyBlock(const uint8* block, size_t blockRowBytes, const SampleLayout& layout, uint32 left,
               uint32 top, uint32 columns, uint32 rows, GdkPixbuf* picture) {
    const size_t stride = size_t(gdk_pixbuf_get_rowstride(picture));
    uint8* pixels = gdk_pixbuf_get_pixels(picture);
    const uint32 green = layout.colours == 3 ? 1 : 0, blue = layout.colours == 3 ? 2 : 0;
    for (uint32 row = 0; row < rows; row++) {
        const uint8* in = block + row * blockRowBytes;
        uint8* out = pixels + (size_t(top) + row) * stride + size_t(left) * 4;
        for (uint32 column = 0; column < columns; column++, in += layout.Samples(), out += 4) {
            out[0] = in[0];
            out[1] = in[green];
            out[2] = in[blue];
            out[3] = layout.alpha ? in[layout.colours] : 255;
        }
    }
}

// Reads every strip or tile whole: one that decodes to less than its size ends early.
status_t ReadSamples(TIFF* tiff, const SampleLayout& layout, uint64 maxPixels, GdkPixbuf* picture) {
    const uint32 width = uint32(gdk_pixbuf_get_width(picture));
    const uint32 height = uint32(gdk_pixbuf_get_height(picture));
    Blocks blocks;
    if (!BlocksOf(tiff, width, height, maxPixels, &blocks))
        return B_ILLEGAL_DATA;
    const size_t blockRowBytes = size_t(blocks.width) * layout.Samples();
    std::vector<uint8> block(blockRowBytes * blocks.height);
    for (uint32 top = 0; top < height; top += blocks.height) {
        const uint32 rows = std::min(blocks.height, height - top);
        for (uint32 left = 0; left < width; left += blocks.width) {
            // A strip at the foot of the picture holds only its own rows; a tile is whole.
            const tmsize_t wanted = tmsize_t(blockRowBytes * (blocks.tiled ? blocks.height : rows));
            const tmsize_t got =
                blocks.tiled ? TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, left, top, 0, 0),
                                                   block.data(), wanted)
                             : TIFFReadEncodedStrip(tiff, TIFFComputeStrip(tiff, top, 0),
                                                    block.data(), wanted);
            if (got != wanted)
                return B_ILLEGAL_DATA;
            CopyBlock(block.data(), blockRowBytes, layout, left, top,
                      std::min(blocks.width, width - left), rows, picture);
        }
    }
    return B_OK;
}

uint8 Unpremultiplied(uint32 colour, uint32 alpha) {
    return alpha == 0 ? 0 : uint8(std::min<uint32>(255, (colour * 255 + alpha / 2) / alpha));
}

// libtiff's RGBA comes with associated alpha, as its manual says; the kit's is straight.
void Straighten(uint8* pixels, size_t count) {
    for (size_t i = 0; i < count; i++, pixels += 4) {
        uint32 packed;
        std::memcpy(&packed, pixels, sizeof(packed));
        const uint32 alpha = TIFFGetA(packed);
        pixels[0] = Unpremultiplied(TIFFGetR(packed), alpha);
        pixels[1] = Unpremultiplied(TIFFGetG(packed), alpha);
        pixels[2] = Unpremultiplied(TIFFGetB(packed), alpha);
        pixels[3] = uint8(alpha);
    }
}

// Everything else that libtiff reads (palettes, YCbCr and JPEG, CMYK, 16 bits, separate
// planes, bilevel), in the order the rows are stored, as the plain samples are.
status_t ReadRgba(TIFF* tiff, uint16 orientation, GdkPixbuf* picture) {
    char why[1024];
    if (!TIFFRGBAImageOK(tiff, why))
        return B_NO_TRANSLATOR;
    const uint32 width = uint32(gdk_pixbuf_get_width(picture));
    const uint32 height = uint32(gdk_pixbuf_get_height(picture));
    uint8* pixels = gdk_pixbuf_get_pixels(picture);
    if (!TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32*>(pixels),
                                   orientation, 1))
        return B_ILLEGAL_DATA;
    Straighten(pixels, size_t(width) * height);
    return B_OK;
}

// The tag takes the values of an Exif orientation; the picture keeps it as GdkPixbuf's
// loaders keep theirs, for the program to turn it by.
void KeepOrientation(GdkPixbuf* stored, uint16 orientation) {
    gdk_pixbuf_set_option(stored, "orientation", std::to_string(orientation).c_str());
}

}  // namespace

status_t DecodeTiff(const uint8* data, size_t size, uint64 maxPixels, PixbufPtr* picture) {
    MemoryFile file{data, size};
    TiffPtr tiff = Open(&file);
    if (tiff == nullptr)
        return B_ILLEGAL_DATA;
    uint32 width = 0, height = 0;
    if (!TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height) || width == 0 || height == 0)
        return B_ILLEGAL_DATA;
    if (!FitsBitmap(width, height, maxPixels))
        return B_NO_MEMORY;
    PixbufPtr stored = NewPicture(width, height);
    if (stored == nullptr)
        return B_NO_MEMORY;
    const uint16 orientation = OrientationOf(tiff.get());
    SampleLayout layout;
    const status_t status = HasPlainSamples(tiff.get(), &layout)
                                ? ReadSamples(tiff.get(), layout, maxPixels, stored.get())
                                : ReadRgba(tiff.get(), orientation, stored.get());
    if (status != B_OK)
        return status;
    KeepOrientation(stored.get(), orientation);
    *picture = std::move(stored);
    return B_OK;
}

}  // namespace tiff_decoder
