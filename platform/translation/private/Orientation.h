// How a picture was stored relative to how it is meant to be seen, as the EXIF orientation
// tag records it, and turning a decoded bitmap upright.
#pragma once

#include <memory>

#include "Bitmap.h"

// The EXIF values. Each name says what the stored picture needs to be seen upright.
enum class ImageOrientation : uint16 {
    Upright = 1,
    MirrorHorizontally = 2,
    Rotate180 = 3,
    MirrorVertically = 4,
    Transpose = 5,        // mirror across the top-left to bottom-right diagonal
    RotateClockwise = 6,  // turn 90° clockwise
    Transverse = 7,       // mirror across the top-right to bottom-left diagonal
    RotateCounterClockwise = 8,
};

// The orientation in EXIF data: a JPEG APP1 payload ("Exif\0\0" and a TIFF structure) or
// the bare TIFF structure of a PNG eXIf chunk. Upright when the data holds no valid tag.
ImageOrientation OrientationFromExif(const uint8* data, size_t length);

// Whether seeing the picture upright exchanges its width and height.
bool SwapsAxes(ImageOrientation orientation);

// Turns a decoded 32-bit bitmap upright, exactly once. Mirroring and turning by 180° work
// in place. Turning by 90° needs a bitmap of the other shape: the pixels are copied into
// it tile by tile and the decoded bitmap is freed at once, so two copies of the picture
// live only during that copy. On failure (B_NO_MEMORY) `bitmap` is left as decoded.
status_t MakeUpright(std::unique_ptr<BBitmap>& bitmap, ImageOrientation orientation);
