/*
 * Implements the streams over memory and the parts of BPositionIO that rest on its virtual
 * methods. Sequential Read and Write call ReadAt or WriteAt at the current position, then Seek by
 * the count moved. Both memory classes pass their Seek through SeekTarget, which checks the
 * request before the position changes. A position may lie past the end: reads there return 0, and
 * a write enlarges a BMallocIO but stores nothing beyond the capacity of a BMemoryIO.
 */
#include "DataIO.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

ssize_t BPositionIO::Read(void* buffer, size_t size) {
    const ssize_t result = ReadAt(Position(), buffer, size);
    // Moves on by the count transferred, not the count asked for: in a BMemoryIO of 10 bytes at
    // position 8, a read of 5 returns 2 and leaves the position at 10.
    if (result > 0)
        Seek(result, SEEK_CUR);
    return result;
}

ssize_t BPositionIO::Write(const void* buffer, size_t size) {
    const ssize_t result = WriteAt(Position(), buffer, size);
    if (result > 0)
        Seek(result, SEEK_CUR);
    return result;
}

status_t BPositionIO::GetSize(off_t* size) const {
    if (size == nullptr)
        return B_BAD_VALUE;
    // Seeking changes no data, and the position is put back before returning.
    BPositionIO* self = const_cast<BPositionIO*>(this);
    const off_t current = Position();
    const off_t end = self->Seek(0, SEEK_END);
    // Done before the result is checked, so that a failed measurement also goes back to where it
    // began.
    self->Seek(current, SEEK_SET);
    if (end < 0)
        return status_t(end);
    *size = end;
    return B_OK;
}

status_t BPositionIO::SetSize(off_t) {
    return B_UNSUPPORTED;
}

off_t BPositionIO::SeekTarget(off_t current, off_t size, off_t position, uint32 whence) {
    off_t base;
    switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = current;
            break;
        case SEEK_END:
            base = size;
            break;
        default:
            return B_BAD_VALUE;
    }
    // Tested by subtraction because the sum itself could overflow. A negative position needs no
    // such test, as the base is 0 or more for the callers here.
    if (position > 0 && base > std::numeric_limits<off_t>::max() - position)
        return B_BAD_VALUE;
    // With size 10, SEEK_END and -3 give 7, while -11 gives -1 and so B_BAD_VALUE.
    const off_t target = base + position;
    return target < 0 ? off_t(B_BAD_VALUE) : target;
}

BMemoryIO::BMemoryIO(void* data, size_t length)
    : memory(static_cast<uint8*>(data)), capacity(length), byteLength(length), readOnly(false) {}

// The const is cast away to share one member with the writable constructor; readOnly makes WriteAt
// and SetSize refuse before they change anything.
BMemoryIO::BMemoryIO(const void* data, size_t length)
    : memory(static_cast<uint8*>(const_cast<void*>(data))),
      capacity(length),
      byteLength(length),
      readOnly(true) {}

ssize_t BMemoryIO::ReadAt(off_t position, void* buffer, size_t size) {
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    if (size_t(position) >= byteLength)
        return 0;
    const size_t count = std::min(size, byteLength - size_t(position));
    std::memcpy(buffer, memory + position, count);
    return ssize_t(count);
}

ssize_t BMemoryIO::WriteAt(off_t position, const void* buffer, size_t size) {
    if (readOnly)
        return B_NOT_ALLOWED;
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    // Measured against the capacity, not the visible length: with capacity 10 and length 4,
    // writing 5 bytes at 8 stores 2 and raises the length to 10.
    if (size_t(position) >= capacity)
        return 0;
    const size_t count = std::min(size, capacity - size_t(position));
    std::memcpy(memory + position, buffer, count);
    byteLength = std::max(byteLength, size_t(position) + count);
    return ssize_t(count);
}

off_t BMemoryIO::Seek(off_t position, uint32 whence) {
    const off_t target = SeekTarget(currentPosition, off_t(byteLength), position, whence);
    if (target >= 0)
        currentPosition = target;
    return target;
}

status_t BMemoryIO::GetSize(off_t* size) const {
    if (size == nullptr)
        return B_BAD_VALUE;
    *size = off_t(byteLength);
    return B_OK;
}

status_t BMemoryIO::SetSize(off_t size) {
    if (readOnly)
        return B_NOT_ALLOWED;
    if (size < 0 || size_t(size) > capacity)
        return B_BAD_VALUE;
    byteLength = size_t(size);
    return B_OK;
}

ssize_t BMallocIO::ReadAt(off_t position, void* buffer, size_t size) {
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    if (size_t(position) >= memory.size())
        return 0;
    const size_t count = std::min(size, memory.size() - size_t(position));
    std::memcpy(buffer, memory.data() + position, count);
    return ssize_t(count);
}

ssize_t BMallocIO::WriteAt(off_t position, const void* buffer, size_t size) {
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    const size_t end = size_t(position) + size;
    // An unsigned sum that wrapped around is smaller than either operand.
    if (end < size)
        return B_BAD_VALUE;
    // Growing comes first, since it can move the buffer; pointers taken from Buffer() earlier are
    // then invalid. If it fails, nothing has been written.
    if (end > memory.size()) {
        status_t resized = SetSize(off_t(end));
        if (resized != B_OK)
            return resized;
    }
    std::memcpy(memory.data() + position, buffer, size);
    return ssize_t(size);
}

off_t BMallocIO::Seek(off_t position, uint32 whence) {
    const off_t target = SeekTarget(currentPosition, off_t(memory.size()), position, whence);
    if (target >= 0)
        currentPosition = target;
    return target;
}

status_t BMallocIO::GetSize(off_t* size) const {
    if (size == nullptr)
        return B_BAD_VALUE;
    *size = off_t(memory.size());
    return B_OK;
}

status_t BMallocIO::SetSize(off_t size) {
    if (size < 0)
        return B_BAD_VALUE;
    // Above this limit resize would throw std::length_error, which the catch below does not cover.
    if (uint64(size) > memory.max_size())
        return B_NO_MEMORY;
    try {
        memory.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return B_NO_MEMORY;
    }
    return B_OK;
}
