#include "BufferedReader.h"

#include <algorithm>
#include <cstring>

BufferedReader::BufferedReader(BPositionIO* givenSource, off_t start, size_t blockSize)
    : source_(givenSource), position_(start), buffer_(blockSize) {}

bool BufferedReader::Refill() {
    const ssize_t got = source_->ReadAt(position_, buffer_.data(), buffer_.size());
    if (got <= 0)
        return false;
    position_ += got;
    begin_ = 0;
    end_ = size_t(got);
    return true;
}

bool BufferedReader::Read(void* out, size_t size) {
    uint8* bytes = static_cast<uint8*>(out);
    while (size > 0) {
        if (begin_ == end_ && !Refill())
            return false;
        const size_t count = std::min(size, end_ - begin_);
        std::memcpy(bytes, buffer_.data() + begin_, count);
        begin_ += count;
        bytes += count;
        size -= count;
    }
    return true;
}

bool BufferedReader::Skip(uint64 size) {
    const uint64 buffered = end_ - begin_;
    if (size <= buffered) {
        begin_ += size_t(size);
        return true;
    }
    // Past the buffer: jump, and let the next read find out whether the data goes on.
    position_ += off_t(size - buffered);
    begin_ = end_ = 0;
    return true;
}
