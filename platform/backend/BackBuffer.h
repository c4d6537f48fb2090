// A window's pixels: a 32-bit x8r8g8b8 pixman image (B_RGB32 layout). The window's thread
// draws into it and a backend presents from it, each holding Mutex() meanwhile.
#pragma once

#include <pixman.h>

#include <mutex>

#include "Rect.h"

namespace backend {

class BackBuffer {
public:
    // An empty buffer on failure (IsValid() false); sizes are in pixels.
    BackBuffer(int32 width, int32 height);
    ~BackBuffer();
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;

    bool IsValid() const { return image_ != nullptr; }
    int32 Width() const { return width_; }
    int32 Height() const { return height_; }
    BRect Bounds() const { return BRect(0, 0, width_ - 1, height_ - 1); }
    pixman_image_t* Image() const { return image_; }
    uint32* Pixels() const;
    int32 Stride() const;  // bytes a row
    // 0x00rrggbb of a pixel; 0 outside the buffer.
    uint32 PixelAt(int32 x, int32 y) const;

    // Keeps the pixels that still fit; false (and unchanged) when the new size cannot be made.
    bool Resize(int32 width, int32 height);

    // Writes the buffer as an RGB PNG file.
    status_t WritePNG(const char* path) const;

    std::mutex& Mutex() const { return mutex_; }

private:
    pixman_image_t* image_ = nullptr;
    int32 width_ = 0;
    int32 height_ = 0;
    mutable std::mutex mutex_;
};

}  // namespace backend
