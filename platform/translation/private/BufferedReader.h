// Sequential reading of a positioned stream through a block buffer, for parsers that ask
// for a few bytes at a time.
#pragma once

#include <vector>

#include "DataIO.h"

class BufferedReader {
public:
    explicit BufferedReader(BPositionIO* source, off_t start = 0, size_t blockSize = 64 * 1024);

    // False when the stream ends (or fails) before `size` bytes.
    bool Read(void* out, size_t size);
    bool Skip(uint64 size);
    // The offset in the stream of the next byte to be read.
    off_t Position() const { return position - off_t(end - begin); }

private:
    bool Refill();

    BPositionIO* source;
    off_t position;  // where the next block is read from
    std::vector<uint8> buffer;
    size_t begin = 0;
    size_t end = 0;
};
