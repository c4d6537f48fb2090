// A rectangle of pixels in memory, in one of the 32- or 24-bit colour spaces: what image
// translators decode into and views draw with DrawBitmap. Owns its pixels; not copyable.
#pragma once

#include <pixman.h>

#include "Errors.h"
#include "GraphicsDefs.h"
#include "Rect.h"

inline constexpr int32 B_ANY_BYTES_PER_ROW = -1;

// Start with white pixels instead of zeroed ones.
inline constexpr uint32 B_BITMAP_CLEAR_TO_WHITE = 0x01;
// Accepted for compatibility; views cannot be attached to a bitmap.
inline constexpr uint32 B_BITMAP_ACCEPTS_VIEWS = 0x02;
// Accepted for compatibility; the pixels are always one contiguous block.
inline constexpr uint32 B_BITMAP_IS_CONTIGUOUS = 0x1c;
// The pixels start undefined, for decoders that write every one of them: clearing a large
// bitmap first costs a pass over its memory.
inline constexpr uint32 B_BITMAP_NO_CLEAR = 0x100;

class BBitmap {
public:
    // The longest side a bitmap can have, in pixels: long strips and panoramas fit, as long
    // as the whole stays below 2 GiB.
    static constexpr int32 kMaxSide = 1 << 20;

    // The bitmap has bounds.IntegerWidth() + 1 by bounds.IntegerHeight() + 1 pixels, each
    // side at most kMaxSide and the whole below 2 GiB. B_RGB32, B_RGBA32 and B_RGB24 are
    // supported; rows are padded to a multiple of 4 bytes. A bitmap that could not be made
    // has no pixels at all: see InitCheck().
    BBitmap(BRect bounds, color_space space, bool acceptsViews = false,
            bool needsContiguous = false);
    // `bytesPerRow` must be a multiple of 4 that holds a row, or B_ANY_BYTES_PER_ROW.
    BBitmap(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow = B_ANY_BYTES_PER_ROW);
    ~BBitmap();
    BBitmap(const BBitmap&) = delete;
    BBitmap& operator=(const BBitmap&) = delete;

    // For a program that frees and makes many bitmaps of photograph size in turn: the pixels
    // of those freed from now on are kept, `bytes` of them at most, for new bitmaps of the
    // same size, which are then spared the kernel's handing out of fresh pages; a new
    // bitmap of a size none kept has makes as many of them go, so that what is kept never
    // adds to what the program held. 0, the default, gives back what is kept and keeps
    // nothing more. Any thread.
    static void KeepFreedPixels(size_t bytes);

    // B_OK; B_BAD_VALUE for invalid bounds, an unknown colour space or an unusable
    // bytesPerRow; B_NO_MEMORY when the pixels are too many or cannot be allocated.
    status_t InitCheck() const { return status; }
    bool IsValid() const { return status == B_OK; }

    // The bitmap's rectangle moved to the origin: (0, 0, width - 1, height - 1).
    BRect Bounds() const { return bounds; }
    // Null when the bitmap could not be made.
    void* Bits() const { return bits; }
    int32 BitsLength() const { return bitsLength; }
    int32 BytesPerRow() const { return bytesPerRow; }
    color_space ColorSpace() const { return space; }

    // Writes `length` bytes of `data` into the pixels from byte `offset` on; whatever would
    // reach beyond the pixels is cut off. With `space` B_RGB32 the data is packed 24-bit
    // red, green, blue (three bytes a pixel, red first), converted into this bitmap's layout
    // with opaque alpha; `offset` must then lie on a pixel. With this bitmap's own space
    // (other than B_RGB32) it is a raw copy. Other combinations are ignored.
    void SetBits(const void* data, int32 length, int32 offset, color_space space);

    // For the drawing layer. PixmanImage() shows the colour channels (x8r8g8b8, or r8g8b8
    // for B_RGB24) and ignores alpha: composite it as the source for an opaque copy. The
    // pixels of B_RGBA32 keep straight (not premultiplied) alpha, which pixman cannot take
    // as a source; to blend by alpha, composite PixmanImage() as the source with
    // PixmanAlphaMask() (the same pixels as a8r8g8b8, of which only alpha counts in a mask)
    // as the mask, PIXMAN_OP_OVER, with the same transform and filter on both: pixman then
    // computes colour * alpha + destination * (1 - alpha). PixmanAlphaMask() is null for
    // spaces without alpha. Both images live as long as the bitmap (null when invalid) and
    // carry pixman's transform and filter state: set both before every composite. A bitmap
    // drawn by several threads at once needs images of its own per draw over Bits().
    pixman_image_t* PixmanImage() const { return image; }
    pixman_image_t* PixmanAlphaMask() const { return alphaMask; }

private:
    void Allocate(BRect bounds, uint32 flags, color_space space, int32 bytesPerRow);
    status_t CreatePixmanImages();
    void Free();
    void ImportPackedRgb(const uint8* data, int32 length, int32 offset);

    status_t status = B_NO_INIT;
    BRect bounds;
    color_space space;
    int32 width = 0;
    int32 height = 0;
    int32 bytesPerRow = 0;
    int32 bitsLength = 0;
    uint8* bits = nullptr;
    pixman_image_t* image = nullptr;
    pixman_image_t* alphaMask = nullptr;
};
