// TIFF pictures, read by libtiff from the bytes in memory. GdkPixbuf's loader reads its
// input incrementally, and that fails on pictures stored in small tiles; libtiff given the
// whole file reads strips and tiles alike. Only the first picture of a file is read.
#pragma once

#include <cstddef>

#include "PixbufDecoder.h"

namespace tiff_decoder {

// Decodes the first picture of the `size` bytes at `data` into RGBA with straight alpha,
// as stored, with its orientation tag kept as GdkPixbuf's "orientation" option.
// B_NO_MEMORY for a picture over `maxPixels`, known from its directory before its pixels
// are allocated; B_NO_TRANSLATOR for a kind of TIFF that libtiff cannot turn into RGBA;
// B_ILLEGAL_DATA when libtiff finds the data broken or too short, in any strip or tile.
status_t DecodeTiff(const uint8* data, size_t size, uint64 maxPixels,
                    pixbuf_decoder::PixbufPtr* picture);

}  // namespace tiff_decoder
