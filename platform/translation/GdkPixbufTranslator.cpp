#include "GdkPixbufTranslator.h"

#define GDK_PIXBUF_ENABLE_BACKEND
#include <gdk-pixbuf/gdk-pixbuf-io.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <memory>
#include <vector>

namespace {

constexpr size_t kChunkSize = 64 * 1024;

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
using LoaderPtr = std::unique_ptr<GdkPixbufLoader, GObjectUnref>;
using PixbufPtr = std::unique_ptr<GdkPixbuf, GObjectUnref>;

std::string FirstMimeType(GdkPixbufFormat* format) {
    gchar** types = gdk_pixbuf_format_get_mime_types(format);
    std::string first = types != nullptr && types[0] != nullptr ? types[0] : "";
    g_strfreev(types);
    return first;
}

std::string TakeString(gchar* text) {
    std::string copy = text != nullptr ? text : "";
    g_free(text);
    return copy;
}

// Matches one signature pattern, as GdkPixbuf documents them: the mask holds ' ' (the byte
// must match), '!' (must differ), 'x' (any byte), 'z' (must be zero) and 'n' (must not be
// zero); a '*' at the start of the mask lets the pattern match anywhere, not only at the
// start.
bool MatchesAt(const GdkPixbufModulePattern& pattern, size_t skip, const uint8* data,
               size_t length) {
    const char* prefix = pattern.prefix + skip;
    const char* mask = pattern.mask != nullptr ? pattern.mask + skip : nullptr;
    size_t i = 0;
    for (; prefix[i] != '\0'; i++) {
        if (i >= length)
            return false;
        const uint8 expected = uint8(prefix[i]);
        switch (mask != nullptr ? mask[i] : ' ') {
            case ' ':
                if (data[i] != expected)
                    return false;
                break;
            case '!':
                if (data[i] == expected)
                    return false;
                break;
            case 'z':
                if (data[i] != 0)
                    return false;
                break;
            case 'n':
                if (data[i] == 0)
                    return false;
                break;
            default:  // 'x'
                break;
        }
    }
    return true;
}

bool Matches(const GdkPixbufModulePattern& pattern, const uint8* header, size_t length) {
    const bool anywhere = pattern.mask != nullptr && pattern.mask[0] == '*';
    if (!anywhere)
        return MatchesAt(pattern, 0, header, length);
    for (size_t offset = 0; offset < length; offset++) {
        if (MatchesAt(pattern, 1, header + offset, length - offset))
            return true;
    }
    return false;
}

// What one decoding learns from the loader's size report.
struct SizeCheck {
    uint64 maxPixels;
    bool refused = false;
};

// A size of 0 × 0 tells the loader that it will be closed soon and must allocate
// nothing more: GdkPixbuf's own way of stopping after the header.
void OnSizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
    auto* check = static_cast<SizeCheck*>(data);
    if (width <= 0 || height <= 0 ||
        !FitsPixelLimit(uint64(width), uint64(height), check->maxPixels)) {
        check->refused = true;
        gdk_pixbuf_loader_set_size(loader, 0, 0);
    }
}

status_t StatusOf(const GError* error) {
    if (error == nullptr)
        return B_ILLEGAL_DATA;
    if (error->domain == GDK_PIXBUF_ERROR) {
        switch (error->code) {
            case GDK_PIXBUF_ERROR_INSUFFICIENT_MEMORY:
                return B_NO_MEMORY;
            case GDK_PIXBUF_ERROR_UNKNOWN_TYPE:
            case GDK_PIXBUF_ERROR_UNSUPPORTED_OPERATION:
                return B_NO_TRANSLATOR;
            default:
                return B_ILLEGAL_DATA;
        }
    }
    return B_ILLEGAL_DATA;
}

// Feeds the whole stream to the loader, stopping early once the size was refused.
status_t Feed(GdkPixbufLoader* loader, BPositionIO* source, const SizeCheck& check) {
    std::vector<uint8> chunk(kChunkSize);
    off_t position = 0;
    for (;;) {
        const ssize_t got = source->ReadAt(position, chunk.data(), chunk.size());
        if (got < 0)
            return status_t(got);
        if (got == 0)
            return B_OK;
        position += got;
        GError* error = nullptr;
        if (!gdk_pixbuf_loader_write(loader, chunk.data(), gsize(got), &error)) {
            const status_t status = check.refused ? B_NO_MEMORY : StatusOf(error);
            g_clear_error(&error);
            return status;
        }
        if (check.refused)
            return B_NO_MEMORY;
    }
}

status_t Close(GdkPixbufLoader* loader, status_t fed) {
    GError* error = nullptr;
    const bool closed = gdk_pixbuf_loader_close(loader, &error);
    const status_t status = closed ? B_OK : StatusOf(error);
    g_clear_error(&error);
    return fed != B_OK ? fed : status;
}

// Loaders for GIF and TIFF, among others, give every picture an alpha channel; an opaque
// one still becomes B_RGB32.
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

// GdkPixbuf keeps red, green, blue (, alpha) bytes; the kit keeps blue, green, red, alpha.
void CopyPixels(GdkPixbuf* pixbuf, BBitmap* bitmap) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* from = gdk_pixbuf_read_pixels(pixbuf);
    uint8* to = static_cast<uint8*>(bitmap->Bits());
    for (int y = 0; y < height; y++) {
        const guint8* in = from + int64(y) * stride;
        uint8* out = to + int64(y) * bitmap->BytesPerRow();
        for (int x = 0; x < width; x++, in += channels, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = alpha ? in[3] : 255;
        }
    }
}

bool HasUsableLayout(GdkPixbuf* pixbuf) {
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    return gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
           gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
           channels == (gdk_pixbuf_get_has_alpha(pixbuf) ? 4 : 3);
}

status_t ToBitmap(GdkPixbuf* pixbuf, uint64 maxPixels, BBitmap** outBitmap) {
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    if (!HasUsableLayout(pixbuf))
        return B_NO_TRANSLATOR;
    // Loaders that decode before reporting their size are caught here.
    if (!FitsPixelLimit(uint64(width), uint64(height), maxPixels))
        return B_NO_MEMORY;
    const color_space space = HasTransparentPixel(pixbuf) ? B_RGBA32 : B_RGB32;
    auto bitmap =
        std::make_unique<BBitmap>(BRect(0, 0, width - 1, height - 1), B_BITMAP_NO_CLEAR, space);
    if (bitmap->InitCheck() != B_OK)
        return bitmap->InitCheck();
    CopyPixels(pixbuf, bitmap.get());
    *outBitmap = bitmap.release();
    return B_OK;
}

}  // namespace

GdkPixbufTranslator::GdkPixbufTranslator(GdkPixbufFormat* format)
    : format_(format),
      formatName_(TakeString(gdk_pixbuf_format_get_name(format))),
      description_(TakeString(gdk_pixbuf_format_get_description(format))),
      mimeType_(FirstMimeType(format)) {}

int32 GdkPixbufTranslator::Recognize(const uint8* header, size_t length) const {
    for (const GdkPixbufModulePattern* pattern = format_->signature;
         pattern != nullptr && pattern->prefix != nullptr; pattern++) {
        if (Matches(*pattern, header, length))
            return pattern->relevance;
    }
    return 0;
}

status_t GdkPixbufTranslator::Decode(BPositionIO* source, uint64 maxPixels,
                                     BBitmap** outBitmap) const {
    SizeCheck check{maxPixels};  // outlives the loader whose signal points at it
    GError* error = nullptr;
    LoaderPtr loader(gdk_pixbuf_loader_new_with_type(formatName_.c_str(), &error));
    if (loader == nullptr) {
        g_clear_error(&error);
        return B_NO_TRANSLATOR;
    }
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(OnSizePrepared), &check);
    const status_t loaded = Close(loader.get(), Feed(loader.get(), source, check));
    if (check.refused)
        return B_NO_MEMORY;
    if (loaded != B_OK)
        return loaded;
    GdkPixbuf* decoded = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (decoded == nullptr)
        return B_ILLEGAL_DATA;
    // A new reference, turned when the loader found an orientation tag.
    PixbufPtr upright(gdk_pixbuf_apply_embedded_orientation(decoded));
    if (upright == nullptr)
        return B_NO_MEMORY;
    return ToBitmap(upright.get(), maxPixels, outBitmap);
}
