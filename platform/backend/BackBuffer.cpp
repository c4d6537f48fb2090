#include "BackBuffer.h"

#include <png.h>

#include <cstdio>
#include <limits>
#include <vector>

#include "Errors.h"

namespace backend {

namespace {

// Refuse sizes whose byte count cannot be addressed with an int32 stride and row count.
bool SizeIsSane(int32 width, int32 height) {
    constexpr int64 kMaxBytes = std::numeric_limits<int32>::max();
    return width > 0 && height > 0 && int64(width) * 4 * height <= kMaxBytes;
}

pixman_image_t* CreateImage(int32 width, int32 height) {
    if (!SizeIsSane(width, height))
        return nullptr;
    // pixman allocates and zeroes the bits itself when given none.
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, nullptr, 0);
}

}  // namespace

BackBuffer::BackBuffer(int32 width, int32 height) : image_(CreateImage(width, height)) {
    if (image_ != nullptr) {
        width_ = width;
        height_ = height;
    }
}

BackBuffer::~BackBuffer() {
    if (image_ != nullptr)
        pixman_image_unref(image_);
}

uint32* BackBuffer::Pixels() const {
    return image_ ? pixman_image_get_data(image_) : nullptr;
}

int32 BackBuffer::Stride() const {
    return image_ ? pixman_image_get_stride(image_) : 0;
}

uint32 BackBuffer::PixelAt(int32 x, int32 y) const {
    if (image_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    const uint8* row = reinterpret_cast<const uint8*>(Pixels()) + int64(y) * Stride();
    return reinterpret_cast<const uint32*>(row)[x] & 0x00ffffff;
}

bool BackBuffer::Resize(int32 width, int32 height) {
    if (width == width_ && height == height_)
        return true;
    pixman_image_t* resized = CreateImage(width, height);
    if (resized == nullptr)
        return false;
    if (image_ != nullptr) {
        pixman_image_composite32(PIXMAN_OP_SRC, image_, nullptr, resized, 0, 0, 0, 0, 0, 0,
                                 std::min(width, width_), std::min(height, height_));
        pixman_image_unref(image_);
    }
    image_ = resized;
    width_ = width;
    height_ = height;
    return true;
}

status_t BackBuffer::WritePNG(const char* path) const {
    if (image_ == nullptr || path == nullptr)
        return B_BAD_VALUE;
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return status_from_errno(errno);

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    status_t status = B_OK;
    std::vector<png_byte> row(size_t(width_) * 3);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        status = B_IO_ERROR;
    } else {
        png_init_io(png, file);
        png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32 y = 0; y < height_; y++) {
            for (int32 x = 0; x < width_; x++) {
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
    if (std::fclose(file) != 0 && status == B_OK)
        status = B_IO_ERROR;
    return status;
}

}  // namespace backend
