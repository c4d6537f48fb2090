// The program's check of what a child of the decoding helper returns, before any of it is
// trusted: the bytes the child left on its result pipe, judged against the size of the
// pixel memory the program made for it and the request's pixel limit. The input is that
// size and that limit (8 bytes each, little-endian), then the pipe's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "DecodeProtocol.h"
#include "FuzzChecks.h"

namespace {

using decode_protocol::PixelLayout;
using decode_protocol::Result;

constexpr size_t kPrefix = 16;

uint64 Little64(const uint8* bytes) {
    uint64 value = 0;
    for (int i = 7; i >= 0; i--)
        value = value << 8 | bytes[i];
    return value;
}

// A success the program may build a bitmap from: a whole record, a picture of at least one
// pixel within the limits, packed rows that lie inside the pixel memory.
void CheckSuccess(const Result& result, size_t size, uint64 pixelBytes, uint64 maxPixels) {
    Require(size == sizeof(Result), "a result of the wrong length was accepted");
    Require(result.magic == decode_protocol::kResultMagic && result.status == B_OK,
            "a result that is no success was accepted");
    Require(result.width > 0 && result.height > 0, "an empty picture was accepted");
    Require(result.width <= decode_protocol::kMaxSide && result.height <= decode_protocol::kMaxSide,
            "a side beyond the longest was accepted");
    Require(uint64(result.width) * result.height <= maxPixels,
            "a picture over the pixel limit was accepted");
    Require(result.layout == PixelLayout::Opaque || result.layout == PixelLayout::Translucent,
            "an unknown pixel layout was accepted");
    Require(uint64(result.bytesPerRow) == uint64(result.width) * 4,
            "rows that are not packed 4-byte pixels were accepted");
    Require(uint64(result.bytesPerRow) * result.height <= pixelBytes,
            "rows reaching past the pixel memory were accepted");
}

// A whole record of a child that failed in one of the ways the program tells apart keeps
// its reason.
void CheckFailurePassedOn(const uint8* bytes, size_t size, status_t status) {
    if (size != sizeof(Result))
        return;
    Result raw;
    std::memcpy(&raw, bytes, sizeof(raw));
    const bool toldApart =
        raw.status == B_NO_MEMORY || raw.status == B_NO_TRANSLATOR || raw.status == B_ILLEGAL_DATA;
    if (raw.magic == decode_protocol::kResultMagic && toldApart)
        Require(status == raw.status, "a child's reason for failing was not passed on");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kPrefix)
        return -1;
    const uint64 pixelBytes = Little64(data);
    const uint64 maxPixels = Little64(data + 8);
    Result result;
    const status_t status = decode_protocol::ParseResult(data + kPrefix, size - kPrefix, pixelBytes,
                                                         maxPixels, &result);
    Require(status == B_OK || status == B_NO_MEMORY || status == B_NO_TRANSLATOR ||
                status == B_ILLEGAL_DATA,
            "ParseResult returned a status outside its contract");
    if (status == B_OK)
        CheckSuccess(result, size - kPrefix, pixelBytes, maxPixels);
    else
        CheckFailurePassedOn(data + kPrefix, size - kPrefix, status);
    return 0;
}
