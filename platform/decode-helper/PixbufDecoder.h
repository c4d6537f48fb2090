// GdkPixbuf's side of the helper's decoding: have the loader for a format decode an
// encoded picture in memory, refusing a picture over the pixel limit as soon as the loader
// knows its size, keeping its orientation tag for the program to turn it by; and write a
// decoded picture's pixels in the kit's 32-bit layout, whichever decoder made it.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "DecodeProtocol.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace pixbuf_decoder {

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const;
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Makes the loader for `format` once, so that a later decoding finds its module loaded.
bool LoadModule(const char* format);

// A small picture saved by the loader of `format`, for warming the loader up; empty when
// it cannot save.
std::vector<uint8> SaveSample(const char* format);

// Decodes the whole of `data` with the loader for `format`, as stored. B_NO_MEMORY
// for a picture over `maxPixels`; B_NO_TRANSLATOR for a loader that is missing or that
// reads this variant into a layout other than 8-bit RGB(A); B_ILLEGAL_DATA when the loader
// fails, on its last byte as well.
status_t DecodePixbuf(const char* format, const uint8* data, size_t size, uint64 maxPixels,
                      PixbufPtr* picture);

// A run of the encoded bytes.
struct Piece {
    const uint8* data;
    size_t size;
};

// As above, for a picture fed to the loader as `pieces`, one after the other.
status_t DecodePixbuf(const char* format, std::span<const Piece> pieces, uint64 maxPixels,
                      PixbufPtr* picture);

// Size, layout and orientation of the picture in the kit's layout, as a successful result
// states them.
decode_protocol::Result Describe(GdkPixbuf* picture);

// Writes `picture` as rows of blue, green, red and alpha bytes, `bytesPerRow` apart.
void ConvertPixels(GdkPixbuf* picture, uint8* out, size_t bytesPerRow);

// Writes the converted rows at the start of `pixels`, a memfd whose size is the room the
// program gave: B_NO_MEMORY when they do not fit, B_IO_ERROR when writing fails.
status_t WritePixels(GdkPixbuf* picture, int pixels);

}  // namespace pixbuf_decoder
