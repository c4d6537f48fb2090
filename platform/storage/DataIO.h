// Byte streams: BDataIO reads and writes in sequence, BPositionIO adds random access.
// BMemoryIO serves a caller's buffer and BMallocIO a growable buffer of its own.
#pragma once

#include <sys/types.h>

#include <vector>

#include "Errors.h"

class BDataIO {
public:
    virtual ~BDataIO() = default;

    // The number of bytes moved (0 at the end of the data), or a negative status_t.
    virtual ssize_t Read(void* buffer, size_t size) = 0;
    virtual ssize_t Write(const void* buffer, size_t size) = 0;
};

class BPositionIO : public BDataIO {
public:
    // Read and Write go through ReadAt and WriteAt at Position() and move it on.
    ssize_t Read(void* buffer, size_t size) override;
    ssize_t Write(const void* buffer, size_t size) override;

    // As Read and Write at `position`, leaving Position() alone.
    virtual ssize_t ReadAt(off_t position, void* buffer, size_t size) = 0;
    virtual ssize_t WriteAt(off_t position, const void* buffer, size_t size) = 0;

    // `whence` is SEEK_SET, SEEK_CUR or SEEK_END. Returns the new position, or a negative
    // status_t (B_BAD_VALUE for an unknown whence or a position before the start).
    virtual off_t Seek(off_t position, uint32 whence) = 0;
    virtual off_t Position() const = 0;

    // The default measures by seeking to the end and back.
    virtual status_t GetSize(off_t* size) const;
    virtual status_t SetSize(off_t size);

protected:
    // The position a Seek of a stream of `size` bytes at `current` asks for, or B_BAD_VALUE.
    static off_t SeekTarget(off_t current, off_t size, off_t position, uint32 whence);
};

// A fixed buffer owned by the caller; writes never grow it.
class BMemoryIO : public BPositionIO {
public:
    BMemoryIO(void* data, size_t length);
    BMemoryIO(const void* data, size_t length);  // read-only: writes fail with B_NOT_ALLOWED

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 whence) override;
    off_t Position() const override { return currentPosition; }
    status_t GetSize(off_t* size) const override;
    // Shrinks the visible length, or grows it back up to the buffer's length.
    status_t SetSize(off_t size) override;

private:
    uint8* memory;
    size_t capacity;
    size_t byteLength;
    bool readOnly;
    off_t currentPosition = 0;
};

// A buffer that grows as it is written; writing past the end fills the gap with zeros.
class BMallocIO : public BPositionIO {
public:
    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 whence) override;
    off_t Position() const override { return currentPosition; }
    status_t GetSize(off_t* size) const override;
    status_t SetSize(off_t size) override;

    const void* Buffer() const { return memory.data(); }
    size_t BufferLength() const { return memory.size(); }

private:
    std::vector<uint8> memory;
    off_t currentPosition = 0;
};
