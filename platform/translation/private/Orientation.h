// How a picture was stored relative to how it is meant to be seen, as the EXIF orientation
// tag records it, and writing a decoder's stored pixels upright into their bitmap as they
// come, so that a turned picture exists once.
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

// Writes a picture upright into a bitmap of the upright shape as a decoder gives its stored
// rows, top to bottom, a band at a time. Rows that stay rows as they are (orientations 1 and
// 4) are decoded straight into their place; rows that are mirrored (2 and 3) or become
// columns (5 to 8) are decoded into one band of kBandRows rows and copied into their place
// mirrored or turned, so that the picture exists once, no pixel is handled twice in the
// bitmap, and the band is all the memory turning it takes.
class UprightRows {
public:
    // A band of a 4000-pixel-wide picture is 512 KB, within a core's L2 cache.
    static constexpr int32 kBandRows = 32;

    // `target` is 32-bit and has the upright shape of a storedWidth x storedHeight picture.
    UprightRows(BBitmap* target, int32 storedWidth, int32 storedHeight,
                ImageOrientation orientation);
    // B_NO_MEMORY when the band could not be had.
    status_t InitCheck() const;

    // Where the next stored rows go: up to *count (at most kBandRows, never past the last
    // stored row) row pointers, each for storedWidth 32-bit pixels, filled by the caller
    // and then handed over with RowsDone.
    uint8** NextRows(int32* count);
    void RowsDone(int32 count);

private:
    void TurnBand(int32 count);
    // Where stored row `storedRow` goes, for orientations whose rows stay rows.
    uint32* TargetRow(int32 storedRow) const;

    BBitmap* target;
    const int32 storedWidth;
    const int32 storedHeight;
    const ImageOrientation orientation;
    int32 nextRow = 0;
    std::unique_ptr<uint32[]> bandMemory;
    uint32* band = nullptr;  // within bandMemory
    int64 bandStride = 0;    // pixels from one band row to the next
    uint8* rows[kBandRows] = {};
};

// Places a picture's stored pixels upright one by one, for a decoder that gives them in no
// order of whole rows (an interlaced PNG's passes).
class UprightPlaces {
public:
    // `target` is 32-bit and has the upright shape of a storedWidth x storedHeight picture.
    UprightPlaces(BBitmap* target, int32 storedWidth, int32 storedHeight,
                  ImageOrientation orientation);

    // Copies `count` pixels of stored row `y` into their places: the first from column
    // `x`, each next one `step` columns further on.
    void PlaceRow(const uint32* pixels, int32 count, int32 x, int32 step, int32 y);

private:
    uint32* origin;
    int64 xStep;
    int64 yStep;
};
