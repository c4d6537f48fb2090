// One libpng decoding of a stream, in the steps the PNG translator takes: the header, the
// pixel layout, the rows. libpng reports errors by longjmp; every call into it is made
// inside a method of this class that sets the jump point itself and holds no object with
// a destructor, so an error never jumps across C++ frames that need unwinding.
#pragma once

#include <png.h>

#include <vector>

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
    uint32 Width() const { return width; }
    uint32 Height() const { return height; }
    bool HasAlpha() const { return hasAlpha; }

    // Asks libpng for 8-bit blue, green, red, alpha (or filler 255) pixels, whatever the
    // file's own layout; after this each row (of an interlaced image's passes too) is up to
    // Width() * 4 bytes.
    status_t UseBgraLayout();

    // How the picture is seen upright, known before any row is read: from an eXIf chunk
    // before the image data, as libpng read it, else from one after it, found by hopping
    // from chunk header to chunk header through the file without inflating anything.
    ImageOrientation Orientation() const;

    // Whether the image comes in one pass, top to bottom, rather than interlaced.
    bool IsSequential() const { return !interlaced; }
    // Decodes a sequential image band by band into `upright` and reads to the end.
    status_t ReadBands(UprightRows& upright);
    // Decodes an interlaced image pass by pass, each row of a pass placed pixel by pixel,
    // and reads to the end: one row of memory besides the picture. This and ReadBands end
    // with B_INTERRUPTED after a row when asked to stop (DecodeStop).
    status_t ReadPasses(UprightPlaces& places);

private:
    static void ReadCallback(png_structp png, png_bytep out, size_t size);
    void SetLimits();
    const uint8* ExifBeforeImageData(size_t* length) const;
    std::vector<uint8> ExifAfterImageData() const;
    status_t ReadPassRows(UprightPlaces& places, uint32* row);

    BPositionIO* source;
    BufferedReader input;  // libpng asks for a few bytes at a time
    png_structp png = nullptr;
    png_infop info = nullptr;
    uint32 width = 0;
    uint32 height = 0;
    bool hasAlpha = false;
    bool interlaced = false;
};
