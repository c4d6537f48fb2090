/*
 * Keeps a 32-bit pixel image that lives either in memory the buffer maps for itself or in a
 * surface supplied by the caller. ownPixels tells the two apart: it is null while the image lies
 * in a surface. MoveInto goes from the first to the second, TakeBack goes back, and a Resize that
 * allocates also ends in own memory. All three switch images through Replace, and a surface has to
 * stay mapped for as long as the image lies in it.
 */
#include "BackBuffer.h"

#include <png.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "Errors.h"

namespace backend {

namespace {

// Refuse sizes whose byte count cannot be addressed with an int32 stride and row count.
bool SizeIsSane(int32 width, int32 height) {
    // A square of 23170 pixels a side takes 2147395600 bytes and passes; 23171 a side takes
    // 2147580964 and is refused.
    constexpr int64 kMaxBytes = std::numeric_limits<int32>::max();
    return width > 0 && height > 0 && int64(width) * 4 * height <= kMaxBytes;
}

// Rows moved into a surface at a time, before the memory they leave is given back.
constexpr int32 kMoveBandRows = 64;

// An image over pixels mapped on their own: they read as zeros, and go back to the system
// whole when released, or page by page once moved into a surface.
struct OwnImage {
    pixman_image_t* image = nullptr;
    uint32* pixels = nullptr;
    size_t bytes = 0;
};

OwnImage MakeOwnImage(int32 width, int32 height) {
    OwnImage own;
    if (!SizeIsSane(width, height))
        return own;
    const size_t bytes = size_t(width) * 4 * size_t(height);
    void* pixels =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pixels == MAP_FAILED)
        return own;
    own.image = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height,
                                         static_cast<uint32_t*>(pixels), width * 4);
    // Pixman does not own pixels handed to it, so the mapping has to be undone here.
    if (own.image == nullptr) {
        munmap(pixels, bytes);
        return own;
    }
    own.pixels = static_cast<uint32*>(pixels);
    own.bytes = bytes;
    return own;
}

}  // namespace

BackBuffer::BackBuffer(int32 givenWidth, int32 givenHeight) {
    const OwnImage own = MakeOwnImage(givenWidth, givenHeight);
    if (own.image == nullptr)
        return;
    Replace(own.image, own.pixels, own.bytes);
    width = givenWidth;
    height = givenHeight;
}

BackBuffer::~BackBuffer() {
    Replace(nullptr, nullptr, 0);
}

// Drops the old image before unmapping the pixels it points to. Null pixels mark an image that
// lies in a caller's surface, which is never unmapped here. Width and height are left to the
// caller.
void BackBuffer::Replace(pixman_image_t* givenImage, uint32* pixels, size_t bytes) {
    if (image != nullptr)
        pixman_image_unref(image);
    ReleaseOwnPixels();
    image = givenImage;
    ownPixels = pixels;
    ownBytes = bytes;
}

void BackBuffer::ReleaseOwnPixels() {
    if (ownPixels != nullptr)
        munmap(ownPixels, ownBytes);
    ownPixels = nullptr;
    ownBytes = 0;
}

uint32* BackBuffer::Pixels() const {
    return image ? pixman_image_get_data(image) : nullptr;
}

int32 BackBuffer::Stride() const {
    return image ? pixman_image_get_stride(image) : 0;
}

uint32 BackBuffer::PixelAt(int32 x, int32 y) const {
    if (image == nullptr || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // The stride counts bytes, so the row is found through a byte pointer. The top byte of a pixel
    // carries no colour and is masked off.
    const uint8* row = reinterpret_cast<const uint8*>(Pixels()) + int64(y) * Stride();
    return reinterpret_cast<const uint32*>(row)[x] & 0x00ffffff;
}

bool BackBuffer::Resize(int32 givenWidth, int32 givenHeight) {
    if (givenWidth == width && givenHeight == height)
        return true;
    // The old image stays untouched until the new one exists, so a failed resize changes nothing.
    const OwnImage resized = MakeOwnImage(givenWidth, givenHeight);
    if (resized.image == nullptr)
        return false;
    // Only the overlap is copied: going from 100x50 to 80x70 keeps 80x50 pixels, and the 20 new
    // rows stay zero, which is black.
    if (image != nullptr)
        pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, resized.image, 0, 0, 0, 0, 0, 0,
                                 std::min(givenWidth, width), std::min(givenHeight, height));
    Replace(resized.image, resized.pixels, resized.bytes);
    width = givenWidth;
    height = givenHeight;
    return true;
}

bool BackBuffer::MoveInto(uint32* surface, int32 stride) {
    if (image == nullptr || surface == nullptr || stride < width * 4 || stride % 4 != 0)
        return false;
    // Made before any page is given back, so that a failure here leaves the buffer as it was.
    pixman_image_t* moved = pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height,
                                                     static_cast<uint32_t*>(surface), stride);
    if (moved == nullptr)
        return false;
    const auto* from = reinterpret_cast<const uint8*>(Pixels());
    const int32 fromStride = Stride();
    auto* to = reinterpret_cast<uint8*>(surface);
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    size_t released = 0;
    for (int32 top = 0; top < height; top += kMoveBandRows) {
        const int32 end = std::min(height, top + kMoveBandRows);
        for (int32 y = top; y < end; y++)
            std::memcpy(to + int64(y) * stride, from + int64(y) * fromStride, size_t(width) * 4);
        if (ownPixels == nullptr)
            continue;
        // Rounded down to whole pages, because the last page may hold rows not copied yet, and
        // MADV_DONTNEED would turn them into zeros. With a stride of 400 and pages of 4096 bytes,
        // 64 rows are 25600 bytes, so 24576 are released; the rest waits for a later band or for
        // the unmapping in Replace.
        const size_t done = size_t(end) * size_t(fromStride) / page * page;
        if (done > released)
            madvise(reinterpret_cast<uint8*>(ownPixels) + released, done - released,
                    MADV_DONTNEED);
        released = done;
    }
    Replace(moved, nullptr, 0);
    return true;
}

bool BackBuffer::IsIn(const void* surface) const {
    return image != nullptr && ownPixels == nullptr && surface == Pixels();
}

// Has to run while the surface is still readable, since the pixels are copied out of it.
void BackBuffer::TakeBack() {
    if (image == nullptr || ownPixels != nullptr)
        return;
    const OwnImage own = MakeOwnImage(width, height);
    if (own.image != nullptr)
        pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, own.image, 0, 0, 0, 0, 0, 0, width,
                                 height);
    // Done even when no memory was found: the buffer then becomes empty, with size 0x0, rather
    // than keep pointing into the surface.
    Replace(own.image, own.pixels, own.bytes);
    if (image == nullptr) {
        width = 0;
        height = 0;
    }
}

status_t BackBuffer::WritePNG(const char* path) const {
    if (image == nullptr || path == nullptr)
        return B_BAD_VALUE;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return status_from_errno(errno);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    status_t status = B_OK;
    std::vector<png_byte> row(size_t(width) * 3);
    // A libpng error in the calls below jumps back to this test, which then takes the error
    // branch. The row is built before it, so the jump skips no destructor.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        status = B_IO_ERROR;
    } else {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32 y = 0; y < height; y++) {
            for (int32 x = 0; x < width; x++) {
                uint32 pixel = PixelAt(x, y);
                row[x * 3 + 0] = (pixel >> 16) & 0xff;
                row[x * 3 + 1] = (pixel >> 8) & 0xff;
                row[x * 3 + 2] = pixel & 0xff;
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, info);
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes buffered data, so a write error may show only here. An earlier error is
    // kept.
    if (std::fclose(file) != 0 && status == B_OK)
        status = B_IO_ERROR;
    return status;
}

}  // namespace backend
