// An open regular file as a positioned stream. Opens with close-on-exec, closes when
// destroyed; folders, devices and pipes are refused.
#pragma once

#include "DataIO.h"
#include "EntryRef.h"

// Open modes: one access mode, or-ed with any of the flags below it.
inline constexpr uint32 B_READ_ONLY = 0x0000;
inline constexpr uint32 B_WRITE_ONLY = 0x0001;
inline constexpr uint32 B_READ_WRITE = 0x0002;
inline constexpr uint32 B_ACCESS_MODE_MASK = 0x0003;
inline constexpr uint32 B_CREATE_FILE = 0x0200;
inline constexpr uint32 B_ERASE_FILE = 0x0400;
inline constexpr uint32 B_FAIL_IF_EXISTS = 0x0800;
inline constexpr uint32 B_OPEN_AT_END = 0x1000;

class BFile : public BPositionIO {
public:
    BFile() = default;
    BFile(const entry_ref* ref, uint32 openMode);
    BFile(const char* path, uint32 openMode);
    ~BFile() override;
    BFile(const BFile&) = delete;
    BFile& operator=(const BFile&) = delete;

    status_t SetTo(const entry_ref* ref, uint32 openMode);
    status_t SetTo(const char* path, uint32 openMode);
    void Unset();

    // B_OK once open; otherwise why not: B_NO_INIT, B_BAD_VALUE (no path), B_ENTRY_NOT_FOUND,
    // B_PERMISSION_DENIED, B_IS_A_DIRECTORY, B_NOT_ALLOWED (not a regular file) and so on.
    status_t InitCheck() const { return status; }
    bool IsReadable() const;
    bool IsWritable() const;
    // The open file's descriptor, -1 when none is open. It stays valid while this BFile
    // lives and is not set to another file; it belongs to the BFile, so the caller must
    // not close it.
    int FileDescriptor() const { return fd; }

    // Read and Write use the file's own position, and retry after interruptions until the
    // whole request is done or the file ends.
    ssize_t Read(void* buffer, size_t size) override;
    ssize_t Write(const void* buffer, size_t size) override;
    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 whence) override;
    off_t Position() const override;
    status_t GetSize(off_t* size) const override;
    status_t SetSize(off_t size) override;

private:
    status_t Open(const char* path, uint32 openMode);

    int fd = -1;
    uint32 openMode = 0;
    status_t status = B_NO_INIT;
};
