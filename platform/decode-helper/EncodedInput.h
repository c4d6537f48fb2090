// The encoded picture as a decoding child sees it: its input file mapped read-only, as far
// as the picture's header says the picture reaches and never past a cap. The file is the
// picture's own, or a memfd holding the bytes of a stream; either way only the pages the
// decoding touches are read, so a sparse file of gigabytes costs nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "Errors.h"
#include "SupportDefs.h"

class EncodedInput {
public:
    EncodedInput() = default;
    ~EncodedInput();
    EncodedInput(const EncodedInput&) = delete;
    EncodedInput& operator=(const EncodedInput&) = delete;

    // Maps the file open as `input` (a regular file, from its start) and judges it as the
    // format GdkPixbuf calls `format`. B_ILLEGAL_DATA when it is empty, when it ends before
    // what its header declares, or when a text format holds a NUL byte; B_NO_MEMORY when
    // the picture is declared over `maxPixels` or would need more than `maxBytes`;
    // B_IO_ERROR when it cannot be mapped. On success Data() and Size() are the picture.
    status_t Map(int input, std::string_view format, uint64 maxPixels, uint64 maxBytes);

    const uint8* Data() const { return static_cast<const uint8*>(mapping); }
    size_t Size() const { return size; }

private:
    status_t Judge(std::string_view format, bool ended, uint64 maxPixels, uint64 maxBytes);

    void* mapping = nullptr;
    size_t mapped = 0;  // how much of the file is mapped: at most one byte past the cap
    size_t size = 0;    // how much of that the picture takes
};
