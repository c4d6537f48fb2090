// One libpng decoding of a stream, in the steps the PNG translator takes: the header, the
// pixel layout, the rows. libpng reports errors by longjmp; every call into it is made
// inside a method of this class that sets the jump point itself and holds no object with
// a destructor, so an error never jumps across C++ frames that need unwinding.
#pragma once

#include <png.h>

#include "BufferedReader.h"
#include "DataIO.h"
#include "Orientation.h"

class PngReader {
public:
    explicit PngReader(BPositionIO* source);
    ~PngReader();
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // Reads the chunks before the image data, with sides up to BBitmap::kMaxSide; other
    // chunks than the picture's own cost little memory whatever length they declare.
    // B_ILLEGAL_DATA for broken data.
    status_t ReadInfo();
    uint32 Width() const { return width_; }
    uint32 Height() const { return height_; }
    bool HasAlpha() const { return hasAlpha_; }

    // Asks libpng for 8-bit blue, green, red, alpha (or filler 255) pixels, whatever the
    // file's own layout; after this each row is Width() * 4 bytes.
    status_t UseBgraLayout();
    // Decodes the whole image into `rows` (Height() pointers) and reads to the end.
    status_t ReadRows(uint8** rows);
    // Whether the image comes in one pass, top to bottom, rather than interlaced.
    bool IsSequential() const { return !interlaced_; }
    // Decodes a sequential image band by band into `upright` and reads to the end.
    status_t ReadBands(UprightRows& upright);

    // The eXIf chunk's TIFF data, if the file has one; valid while the reader lives.
    const uint8* Exif(size_t* length) const;

private:
    static void ReadCallback(png_structp png, png_bytep out, size_t size);
    void SetLimits();

    BufferedReader input_;  // libpng asks for a few bytes at a time
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    uint32 width_ = 0;
    uint32 height_ = 0;
    bool hasAlpha_ = false;
    bool interlaced_ = false;
};
