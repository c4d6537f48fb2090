/*
 * Builds a block of pixels with pixman images laid over it, and copies caller data into it.
 * Construction runs through Allocate, which validates the request, gets the memory and only then
 * sets the sizes the images are made from. A failure at any step ends in Free, which leaves the
 * status alone, so a bitmap is either complete or empty with the reason still readable. SetBits
 * checks that status first, then copies bytes raw or hands packed triples to ImportPackedRgb.
 */
#include "Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "PixelMemory.h"

namespace {

constexpr int64 kMaxBytes = INT32_MAX;

int32 BytesPerPixel(color_space space) {
    switch (space) {
        case B_RGB32:
        case B_RGBA32:
            return 4;
        case B_RGB24:
            return 3;
        default:
            return 0;
    }
}

// The pixel count along one side, as BRect::IntegerWidth() + 1 counts it, computed without
// the float-to-int overflow a huge or NaN rectangle would cause; 0 for an invalid side,
// -1 for one beyond the limit.
int64 SideLength(float low, float high) {
    const double span = double(high) - double(low);
    if (!std::isfinite(span) || span < 0)
        return 0;
    // A span of 1048575 is still accepted and gives kMaxSide pixels; NaN and infinity are already
    // turned away, so the cast below cannot overflow.
    if (span >= BBitmap::kMaxSide)
        return -1;
    return int64(span) + 1;
}

// Adds 3 and clears the low two bits: 15 bytes, five B_RGB24 pixels, become 16, and 16 stays 16.
int32 RoundUpToFour(int64 bytes) {
    return int32((bytes + 3) & ~int64(3));
}

}  // namespace

BBitmap::BBitmap(BRect givenBounds, color_space givenSpace, bool acceptsViews, bool needsContiguous)
    : BBitmap(givenBounds,
              (acceptsViews ? B_BITMAP_ACCEPTS_VIEWS : 0u) |
                  (needsContiguous ? B_BITMAP_IS_CONTIGUOUS : 0u),
              givenSpace) {}

BBitmap::BBitmap(BRect givenBounds, uint32 flags, color_space givenSpace, int32 givenBytesPerRow)
    : space(givenSpace) {
    Allocate(givenBounds, flags, givenSpace, givenBytesPerRow);
    if (status != B_OK)
        Free();
}

BBitmap::~BBitmap() {
    Free();
}

void BBitmap::Allocate(BRect givenBounds, uint32 flags, color_space givenSpace,
                       int32 givenBytesPerRow) {
    const int32 pixelBytes = BytesPerPixel(givenSpace);
    const int64 widthPixels = SideLength(givenBounds.left, givenBounds.right);
    const int64 heightPixels = SideLength(givenBounds.top, givenBounds.bottom);
    if (pixelBytes == 0 || widthPixels == 0 || heightPixels == 0) {
        status = B_BAD_VALUE;
        return;
    }
    if (widthPixels < 0 || heightPixels < 0) {
        status = B_NO_MEMORY;
        return;
    }
    // At most kMaxSide * 4 bytes, about 4 million, so narrowing to int32 loses nothing.
    const int32 minimalRow = RoundUpToFour(widthPixels * pixelBytes);
    if (givenBytesPerRow == B_ANY_BYTES_PER_ROW)
        givenBytesPerRow = minimalRow;
    if (givenBytesPerRow < minimalRow || givenBytesPerRow % 4 != 0) {
        status = B_BAD_VALUE;
        return;
    }
    // Multiplied in 64 bits, because a caller's row length times the height can exceed int32; the
    // limit then lets the length fit bitsLength.
    const int64 length = int64(givenBytesPerRow) * heightPixels;
    if (length > kMaxBytes) {
        status = B_NO_MEMORY;
        return;
    }

    const pixel_memory::Contents contents = (flags & B_BITMAP_NO_CLEAR) != 0
                                                ? pixel_memory::Contents::Undefined
                                                : pixel_memory::Contents::Zeroed;
    bits = static_cast<uint8*>(pixel_memory::Allocate(size_t(length), contents));
    if (bits == nullptr) {
        status = B_NO_MEMORY;
        return;
    }
    // Set at once: freeing the pixels needs their length.
    bitsLength = int32(length);
    // Takes effect even with B_BITMAP_NO_CLEAR, and sets the fourth byte of 32-bit pixels to 0xff
    // too.
    if (flags & B_BITMAP_CLEAR_TO_WHITE)
        std::memset(bits, 0xff, size_t(length));
    width = int32(widthPixels);
    height = int32(heightPixels);
    bytesPerRow = givenBytesPerRow;
    bounds = BRect(0, 0, float(width - 1), float(height - 1));
    status = CreatePixmanImages();
}

status_t BBitmap::CreatePixmanImages() {
    const pixman_format_code_t colourFormat = space == B_RGB24 ? PIXMAN_r8g8b8 : PIXMAN_x8r8g8b8;
    uint32_t* pixels = reinterpret_cast<uint32_t*>(bits);
    image = pixman_image_create_bits(colourFormat, width, height, pixels, bytesPerRow);
    // A second view of the same bytes, not a copy, so whatever is written to the pixels shows in
    // both images.
    if (space == B_RGBA32)
        alphaMask = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, bytesPerRow);
    // When only one of the two images was made, the constructor's Free releases it along with the
    // pixels.
    const bool complete = image != nullptr && (space != B_RGBA32 || alphaMask != nullptr);
    return complete ? B_OK : B_NO_MEMORY;
}

// Leaves the bitmap empty; the images go first because they point into the pixels.
void BBitmap::Free() {
    if (alphaMask != nullptr)
        pixman_image_unref(alphaMask);
    if (image != nullptr)
        pixman_image_unref(image);
    pixel_memory::Release(bits, size_t(bitsLength));
    alphaMask = nullptr;
    image = nullptr;
    bits = nullptr;
    width = height = bytesPerRow = bitsLength = 0;
    bounds = BRect();
}

void BBitmap::KeepFreedPixels(size_t bytes) {
    pixel_memory::KeepReleased(bytes);
}

void BBitmap::SetBits(const void* data, int32 length, int32 offset, color_space newSpace) {
    if (!IsValid() || data == nullptr || length <= 0 || offset < 0 || offset >= bitsLength)
        return;
    if (newSpace == B_RGB32) {
        ImportPackedRgb(static_cast<const uint8*>(data), length, offset);
    } else if (newSpace == space) {
        // With 16 bytes of pixels and an offset of 12, a length of 10 copies 4; the offset test
        // above keeps the difference positive.
        const int32 count = std::min(length, bitsLength - offset);
        std::memcpy(bits + offset, data, size_t(count));
    }
}

// Walks the bitmap's pixels in reading order from `offset`, skipping row padding, and
// stores each red, green, blue triple in the bitmap's blue, green, red (, alpha) order.
void BBitmap::ImportPackedRgb(const uint8* data, int32 length, int32 offset) {
    const int32 pixelBytes = BytesPerPixel(space);
    // In a B_RGB24 bitmap 5 pixels wide with 16-byte rows, offset 19 gives row 1, column 1. Offset
    // 15, the padding byte, gives column 5, which the loop turns into the start of the next row.
    const int32 rowOffset = offset % bytesPerRow;
    if (rowOffset % pixelBytes != 0)
        return;
    int32 row = offset / bytesPerRow;
    int32 column = rowOffset / pixelBytes;
    // One or two bytes left after the last whole triple are ignored.
    for (int32 source = 0; source + 3 <= length; source += 3, column++) {
        if (column >= width) {
            column = 0;
            row++;
        }
        if (row >= height)
            return;
        uint8* pixel = bits + int64(row) * bytesPerRow + int64(column) * pixelBytes;
        pixel[0] = data[source + 2];
        pixel[1] = data[source + 1];
        pixel[2] = data[source];
        if (pixelBytes == 4)
            pixel[3] = 255;
    }
}
