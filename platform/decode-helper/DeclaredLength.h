// How long an encoded picture is, as far as its header tells: the decoding helper reads
// its input through this, so that it reads no more than the picture needs and refuses a
// file whose data ends before what its header declares. GdkPixbuf's loaders for BMP,
// WebP, TIFF and binary PNM show such files partly decoded instead of failing; the GIF
// check refuses a frame whose data is far too short for its area before the loader
// allocates the screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "Errors.h"
#include "SupportDefs.h"

struct LengthVerdict {
    enum class Kind {
        NeedMore,  // the header goes on: judge again with at least `length` bytes
        Exactly,   // the picture's data ends at `length`; what follows is not needed
        ToTheEnd,  // the header says nothing: read the whole input
        Refused,   // `refusal` says why
    };
    Kind kind = Kind::ToTheEnd;
    uint64 length = 0;
    status_t refusal = B_OK;
};

// Judges the first `size` bytes of an input in the format GdkPixbuf calls `format`;
// `ended` when no more follow. A declared size beyond `maxPixels` is refused with
// B_NO_MEMORY, a header that cannot be or data shorter than declared with B_ILLEGAL_DATA.
LengthVerdict JudgeLength(std::string_view format, const uint8* data, size_t size, bool ended,
                          uint64 maxPixels);

// A BMP's headers, with the colour masks and the palette that follow them, end at
// `headersEnd`; its pixels start at `pixelsStart`, where its pixel offset says, or right
// after the headers when the offset points inside them.
struct BmpSections {
    uint64 headersEnd = 0;
    uint64 pixelsStart = 0;
};

// The sections of the BMP in the first `size` bytes; none when its headers are not all
// there, are of no kind known, or its pixels would start past `size`.
std::optional<BmpSections> ReadBmpSections(const uint8* data, size_t size);

// Formats that are text, where a NUL byte means the data is not the picture.
bool IsTextFormat(std::string_view format);
