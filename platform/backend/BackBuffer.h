// A window's pixels: a 32-bit x8r8g8b8 pixman image (B_RGB32 layout). The window's thread
// draws into it and a backend presents from it, each holding Mutex() meanwhile. The pixels
// are the buffer's own memory, or, once moved there, a screen surface of the same layout
// that the backend presents without copying them.
#pragma once

#include <pixman.h>

#include <cstddef>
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

    bool IsValid() const { return image != nullptr; }
    int32 Width() const { return width; }
    int32 Height() const { return height; }
    BRect Bounds() const { return BRect(0, 0, width - 1, height - 1); }
    pixman_image_t* Image() const { return image; }
    uint32* Pixels() const;
    int32 Stride() const;  // bytes a row
    // 0x00rrggbb of a pixel; 0 outside the buffer.
    uint32 PixelAt(int32 x, int32 y) const;

    // Keeps the pixels that still fit, in memory of the buffer's own; false (and unchanged)
    // when the new size cannot be made.
    bool Resize(int32 width, int32 height);

    // Moves the pixels into `surface` (rows `stride` bytes apart, the buffer's size), which
    // they stay in until TakeBack or Resize; the buffer's own memory is let go of band by
    // band as the rows move, so that the two never hold more than a band beyond one copy.
    // False, and unchanged, when `stride` cannot hold a row.
    bool MoveInto(uint32* surface, int32 stride);
    // Whether the pixels are in `surface`, given to MoveInto.
    bool IsIn(const void* surface) const;
    // Copies the pixels moved into a surface back into memory of the buffer's own, before
    // that surface goes away; when there is no memory for them the buffer becomes invalid.
    void TakeBack();

    // Writes the buffer as an RGB PNG file.
    status_t WritePNG(const char* path) const;

    std::mutex& Mutex() const { return mutex; }

private:
    // Replaces the image by one over `pixels`, releasing the old one and its own memory.
    void Replace(pixman_image_t* image, uint32* pixels, size_t bytes);
    void ReleaseOwnPixels();

    pixman_image_t* image = nullptr;
    // The image's pixels when they are the buffer's own (mapped, zeroed), else null.
    uint32* ownPixels = nullptr;
    size_t ownBytes = 0;
    int32 width = 0;
    int32 height = 0;
    mutable std::mutex mutex;
};

}  // namespace backend
