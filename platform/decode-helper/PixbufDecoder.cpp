#include "PixbufDecoder.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "Transfer.h"

namespace pixbuf_decoder {

namespace {

using decode_protocol::FitsBitmap;

constexpr size_t kFeedBlock = 1024 * 1024;
constexpr size_t kWriteBlock = 1024 * 1024;

struct LoaderUnref {
    void operator()(GdkPixbufLoader* loader) const { g_object_unref(loader); }
};
using LoaderPtr = std::unique_ptr<GdkPixbufLoader, LoaderUnref>;

// What one decoding learns from the loader's size report.
struct SizeCheck {
    uint64 maxPixels;
    bool refused = false;
};

// A size of 0 × 0 tells the loader that it will be closed soon and must allocate
// nothing more: GdkPixbuf's own way of stopping after the header.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
    auto* check = static_cast<SizeCheck*>(data);
    if (!FitsBitmap(uint64(std::max(width, 0)), uint64(std::max(height, 0)), check->maxPixels)) {
        check->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

status_t StatusOf(const GError* error) {
    if (error != nullptr && error->domain == GDK_PIXBUF_ERROR) {
        switch (error->code) {
            case GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY:
                return B_NO_MEMORY;
            case GDK_PIXBUF_ERROR_UNKNOWN_TYPE:
            case GDK_PIXBUF_ERROR_UNSUPPORTED_OPERATION:
                return B_NO_TRANSLATOR;
            default:
                break;
        }
    }
    return B_ILLEGAL_DATA;
}

// Feeds the pieces in blocks, stopping early once the size was refused.
status_t Feed(GdkPixbufLoader* loader, std::span<const Piece> pieces, const SizeCheck& check) {
    for (const Piece& piece : pieces) {
        for (size_t at = 0; at < piece.size && !check.refused; at += kFeedBlock) {
            GError* error = nullptr;
            if (!gdk_pixbuf_loader_write(loader, piece.data + at,
                                         std::min(kFeedBlock, piece.size - at), &error)) {
                const status_t status = StatusOf(error);
                g_clear_error(&error);
                return status;
            }
        }
    }
    return B_OK;
}

// Closing is where many loaders find out that the data ended early.
status_t Close(GdkPixbufLoader* loader, status_t fed) {
    GError* error = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader, &error);
    const status_t status = closed ? B_OK : StatusOf(error);
    g_clear_error(&error);
    return fed != B_OK ? fed : status;
}

bool HasUsableLayout(GdkPixbuf* pixbuf) {
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    return gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
           gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
           channels == (gdk_pixbuf_get_has_alpha(pixbuf) ? 4 : 3);
}

// Loaders for GIF and TIFF, among others, give every picture an alpha channel; an opaque
// one is still described as opaque.
bool HasTransparentPixel(GdkPixbuf* pixbuf) {
    if (!gdk_pixbuf_get_has_alpha(pixbuf))
        return false;
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* pixels = gdk_pixbuf_read_pixels(pixbuf);
    for (int y = 0; y < height; y++) {
        const guint8* row = pixels + int64(y) * stride;
        for (int x = 0; x < width; x++) {
            if (row[x * 4 + 3] != 255)
                return true;
        }
    }
    return false;
}

// The orientation tag a loader found, kept in GdkPixbuf's "orientation" option; upright
// when there is none or it is no EXIF orientation.
uint32 OrientationOf(GdkPixbuf* picture) {
    const gchar* option = gdk_pixbuf_get_option(picture, "orientation");
    if (option == nullptr)
        return decode_protocol::kUpright;
    char* end = nullptr;
    const long value = std::strtol(option, &end, 10);
    return *end == '\0' && value >= long(decode_protocol::kUpright) &&
                   value <= long(decode_protocol::kLastOrientation)
               ? uint32(value)
               : decode_protocol::kUpright;
}

// GdkPixbuf keeps red, green, blue (, alpha) bytes; the kit keeps blue, green, red, alpha.
void ConvertRow(GdkPixbuf* pixbuf, int y, uint8* out) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guint8* in = gdk_pixbuf_read_pixels(pixbuf) + int64(y) * gdk_pixbuf_get_rowstride(pixbuf);
    for (int x = 0; x < width; x++, in += channels, out += 4) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = alpha ? in[3] : 255;
    }
}

}  // namespace

void PixbufUnref::operator()(GdkPixbuf* pixbuf) const {
    g_object_unref(pixbuf);
}

bool LoadModule(const char* format) {
    LoaderPtr loader(gdk_pixbuf_loader_new_with_type(format, nullptr));
    if (loader == nullptr)
        return false;
    // Closed, though it read nothing, so that the loader frees what it began with.
    Close(loader.get(), B_OK);
    return true;
}

std::vector<uint8> SaveSample(const char* format) {
    PixbufPtr picture(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 8, 8));
    if (picture == nullptr)
        return {};
    gdk_pixbuf_fill(picture.get(), 0x3366ccff);
    gchar* bytes = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(picture.get(), &bytes, &size, format, nullptr, nullptr))
        return {};
    std::vector<uint8> sample(bytes, bytes + size);
    g_free(bytes);
    return sample;
}

status_t DecodePixbuf(const char* format, const uint8* data, size_t size, uint64 maxPixels,
                      PixbufPtr* picture) {
    const Piece whole[] = {{data, size}};
    return DecodePixbuf(format, whole, maxPixels, picture);
}

status_t DecodePixbuf(const char* format, std::span<const Piece> pieces, uint64 maxPixels,
                      PixbufPtr* picture) {
    SizeCheck check{maxPixels};  // outlives the loader whose signal points at it
    LoaderPtr loader(gdk_pixbuf_loader_new_with_type(format, nullptr));
    if (loader == nullptr)
        return B_NO_TRANSLATOR;
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &check);
    const status_t loaded = Close(loader.get(), Feed(loader.get(), pieces, check));
    if (check.refused)
        return B_NO_MEMORY;
    if (loaded != B_OK)
        return loaded;
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (decoded == nullptr)
        return B_ILLEGAL_DATA;
    if (!HasUsableLayout(decoded))
        return B_NO_TRANSLATOR;
    // Loaders that decode before reporting their size are caught here.
    if (!FitsBitmap(uint64(gdk_pixbuf_get_width(decoded)), uint64(gdk_pixbuf_get_height(decoded)),
                    maxPixels))
        return B_NO_MEMORY;
    picture->reset(static_cast<GdkPixbuf*>(g_object_ref(decoded)));  // outlives the loader
    return B_OK;
}

decode_protocol::Result Describe(GdkPixbuf* picture) {
    return decode_protocol::SuccessResult(
        uint32(gdk_pixbuf_get_width(picture)), uint32(gdk_pixbuf_get_height(picture)),
        HasTransparentPixel(picture) ? decode_protocol::PixelLayout::Translucent
                                     : decode_protocol::PixelLayout::Opaque,
        OrientationOf(picture));
}

void ConvertPixels(GdkPixbuf* picture, uint8* out, size_t bytesPerRow) {
    const int height = gdk_pixbuf_get_height(picture);
    for (int y = 0; y < height; y++)
        ConvertRow(picture, y, out + size_t(y) * bytesPerRow);
}

status_t WritePixels(GdkPixbuf* picture, int pixels) {
    const size_t rowBytes = size_t(gdk_pixbuf_get_width(picture)) * 4;
    const int height = gdk_pixbuf_get_height(picture);
    struct stat info;
    if (fstat(pixels, &info) != 0)
        return B_IO_ERROR;
    if (uint64(rowBytes) * uint64(height) > uint64(info.st_size))
        return B_NO_MEMORY;
    const int rowsPerBlock = int(std::max<size_t>(1, kWriteBlock / rowBytes));
    std::vector<uint8> block(rowBytes * size_t(std::min(rowsPerBlock, height)));
    for (int y = 0; y < height; y += rowsPerBlock) {
        const int rows = std::min(rowsPerBlock, height - y);
        for (int row = 0; row < rows; row++)
            ConvertRow(picture, y + row, block.data() + size_t(row) * rowBytes);
        if (!transfer::WriteAllAt(pixels, block.data(), size_t(rows) * rowBytes,
                                  off_t(y) * off_t(rowBytes)))
            return B_IO_ERROR;
    }
    return B_OK;
}

}  // namespace pixbuf_decoder
