/*
 * Serves sequential reads of any length from one block, going back to the source only when the
 * block is used up. The unread bytes lie between begin and end, and position is the source offset
 * just past the block.
 */
#include "BufferedReader.h"

#include <algorithm>
#include <cstring>

BufferedReader::BufferedReader(BPositionIO* givenSource, off_t start, size_t blockSize)
    : source(givenSource), position(start), buffer(blockSize) {}

bool BufferedReader::Refill() {
    const ssize_t got = source->ReadAt(position, buffer.data(), buffer.size());
    if (got <= 0)
        return false;
    position += got;
    begin = 0;
    end = size_t(got);
    return true;
}

// On false, part of the output may already be filled.
bool BufferedReader::Read(void* out, size_t size) {
    uint8* bytes = static_cast<uint8*>(out);
    while (size > 0) {
        if (begin == end && !Refill())
            return false;
        const size_t count = std::min(size, end - begin);
        std::memcpy(bytes, buffer.data() + begin, count);
        begin += count;
        bytes += count;
        size -= count;
    }
    return true;
}

bool BufferedReader::Skip(uint64 size) {
    // Position already counts these: skipping 25 with 10 buffered advances it by 15.
    const uint64 buffered = end - begin;
    if (size <= buffered) {
        begin += size_t(size);
        return true;
    }
    // Past the buffer: jump, and let the next read find out whether the data goes on.
    position += off_t(size - buffered);
    begin = end = 0;
    return true;
}
