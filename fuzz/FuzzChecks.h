// What the fuzz targets hold the code under test to. A broken promise ends the process
// with a line saying which, so that libFuzzer keeps the input that broke it.
#pragma once

#include "Bitmap.h"
#include "Errors.h"

[[noreturn]] void FuzzFailure(const char* what, const char* detail = nullptr);

inline void Require(bool condition, const char* what) {
    if (!condition)
        FuzzFailure(what);
}

// The pixel limit the decoding targets run under: far below the default, so that one input
// never costs more than a few tens of megabytes, yet large enough that the limit is a header
// check away for any mutated size field.
inline constexpr uint64 kFuzzMaxPixels = uint64(1) << 22;

// Checks a decoder's answer: one of the statuses a decoder may give for any bytes, and with
// B_OK a valid bitmap in one of the 32-bit layouts, within `maxPixels`, whose rows all lie
// inside its pixels and can be read. Takes ownership of `bitmap`.
void CheckDecoded(status_t status, BBitmap* bitmap, uint64 maxPixels);
