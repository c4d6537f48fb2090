// The decoding that the helper's child runs: read the encoded picture from a descriptor,
// no further than its header says it reaches; have GdkPixbuf's loader for its format
// decode it, refusing a picture over the pixel limit as soon as the loader knows its size;
// turn it upright; and write its pixels in the kit's 32-bit layout.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "DecodeProtocol.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace pixbuf_decoder {

struct PixbufUnref {
    void operator()(GdkPixbuf* pixbuf) const;
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// Reads the encoded picture from `input` into `data`: as far as its header declares and no
// further, or to the end of the input. B_ILLEGAL_DATA when the input ends before what the
// header declares, or when a text format holds a NUL byte; B_NO_MEMORY when the picture is
// declared over `maxPixels` or would need more than `maxBytes`; B_IO_ERROR when reading
// fails.
status_t ReadEncoded(int input, std::string_view format, uint64 maxPixels, uint64 maxBytes,
                     std::vector<uint8>* data);

// Makes the loader for `format` once, so that a later decoding finds its module loaded.
bool LoadModule(const char* format);

// Decodes the whole of `data` with the loader for `format`, turned upright. B_NO_MEMORY
// for a picture over `maxPixels`; B_NO_TRANSLATOR for a loader that is missing or that
// reads this variant into a layout other than 8-bit RGB(A); B_ILLEGAL_DATA when the loader
// fails, on its last byte as well.
status_t DecodePixbuf(const char* format, const uint8* data, size_t size, uint64 maxPixels,
                      PixbufPtr* picture);

// Size and layout of the picture in the kit's layout, as a successful result states them.
decode_protocol::Result Describe(GdkPixbuf* picture);

// Writes `picture` as rows of blue, green, red and alpha bytes, `bytesPerRow` apart.
void ConvertPixels(GdkPixbuf* picture, uint8* out, size_t bytesPerRow);

// Writes the converted rows at the start of `pixels`, a memfd whose size is the room the
// program gave: B_NO_MEMORY when they do not fit, B_IO_ERROR when writing fails.
status_t WritePixels(GdkPixbuf* picture, int pixels);

// A whole request: reads `input`, decodes, writes the pixels to `pixels` and then the
// result record to `result`.
void Decode(const decode_protocol::Request& request, int input, int result, int pixels);

}  // namespace pixbuf_decoder
