// What a decoding child does with its request: map the input, decode it with the decoder
// for its format (libtiff for TIFF, GdkPixbuf's loader for every other format), write the
// pixels, then the result record.
#pragma once

#include <vector>

#include "DecodeProtocol.h"
#include "PixbufDecoder.h"

namespace request_decoder {

// Loads what decoding `format` needs that a process keeps once loaded: the module of its
// GdkPixbuf loader. False when there is no decoder for it.
bool Prepare(const char* format);

// A small picture of `format` made here, for WarmUp: a little SVG with text, or what the
// loader itself saves; empty for formats that have neither.
std::vector<uint8> MakeSample(const char* format);

// Decodes `sample` and forgets it: what a decoder sets up on its first picture (for SVG,
// fontconfig and the fonts of its text) is then done in this process, and in every child
// forked from it, and the memory a decoding touches is already the process's own.
void WarmUp(const char* format, const std::vector<uint8>& sample);

// Decodes the `size` bytes at `data`, a whole picture of `format`, upright; as
// pixbuf_decoder::DecodePixbuf.
status_t DecodePicture(const char* format, const uint8* data, size_t size, uint64 maxPixels,
                       pixbuf_decoder::PixbufPtr* picture);

// A whole request: reads `input`, decodes, writes the pixels to `pixels`, then the result
// record to `result`, and closes `result`, so that the program has its answer without
// waiting for the child to end.
void Decode(const decode_protocol::Request& request, int input, int result, int pixels);

}  // namespace request_decoder
