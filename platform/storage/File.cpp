/*
 * Wraps a POSIX descriptor of a regular file. SetTo drops the old file, then Open translates the
 * mode, opens, checks the kind of file and sets fd and openMode only on success; the transfer,
 * seek and size methods return status while fd is negative. Read, Write and Seek share the
 * kernel's file offset, which Position asks for instead of keeping a copy. The transfers run
 * through TransferAll, which deals with short and interrupted calls.
 */
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "StorageErrors.h"

namespace {

int PosixFlags(uint32 openMode) {
    // Keeps the descriptor from being inherited by programs started with exec.
    int flags = O_CLOEXEC;
    switch (openMode & B_ACCESS_MODE_MASK) {
        case B_WRITE_ONLY:
            flags |= O_WRONLY;
            break;
        case B_READ_WRITE:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
    }
    if (openMode & B_CREATE_FILE)
        flags |= O_CREAT;
    if (openMode & B_ERASE_FILE)
        flags |= O_TRUNC;
    // O_EXCL is defined only together with O_CREAT, so this mode creates the file even without
    // B_CREATE_FILE.
    if (openMode & B_FAIL_IF_EXISTS)
        flags |= O_CREAT | O_EXCL;
    if (openMode & B_OPEN_AT_END)
        flags |= O_APPEND;
    return flags;
}

status_t LastError() {
    return storage_status_from_errno(errno);
}

// Repeats a read or write call until `size` bytes moved, the data ended or a real error.
template <typename Transfer>
ssize_t TransferAll(size_t size, Transfer transfer) {
    // The count so far tells `transfer` where to go on: for 10 bytes, a call that moves 4 is
    // followed by one asking for 6 at offset 4.
    size_t done = 0;
    while (done < size) {
        const ssize_t moved = transfer(done);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            // Bytes already moved outrank the error, since the caller must learn of them; if the
            // trouble persists, the next call reports it.
            return done > 0 ? ssize_t(done) : ssize_t(LastError());
        }
        if (moved == 0)
            break;
        done += size_t(moved);
    }
    return ssize_t(done);
}

}  // namespace

BFile::BFile(const entry_ref* ref, uint32 givenOpenMode) {
    SetTo(ref, givenOpenMode);
}

BFile::BFile(const char* path, uint32 givenOpenMode) {
    SetTo(path, givenOpenMode);
}

BFile::~BFile() {
    Unset();
}

status_t BFile::SetTo(const entry_ref* ref, uint32 newOpenMode) {
    Unset();
    if (ref == nullptr || ref->path.empty())
        return status = B_BAD_VALUE;
    return status = Open(ref->path.c_str(), newOpenMode);
}

status_t BFile::SetTo(const char* path, uint32 newOpenMode) {
    Unset();
    if (path == nullptr || *path == '\0')
        return status = B_BAD_VALUE;
    return status = Open(path, newOpenMode);
}

// Opening without blocking first keeps a pipe from hanging the caller before it is refused.
status_t BFile::Open(const char* path, uint32 givenOpenMode) {
    // 0644 applies only to a file created here and is narrowed by the umask.
    const int opened = ::open(path, PosixFlags(givenOpenMode) | O_NONBLOCK, 0644);
    if (opened < 0)
        return LastError();
    struct stat info;
    status_t result = B_OK;
    // Asks the open descriptor, not the path, so the answer concerns the very file that was opened
    // even if the name has changed hands. Once the file proves regular, O_NONBLOCK is taken off
    // again.
    if (fstat(opened, &info) != 0)
        result = LastError();
    else if (S_ISDIR(info.st_mode))
        result = B_IS_A_DIRECTORY;
    else if (!S_ISREG(info.st_mode))
        result = B_NOT_ALLOWED;
    else if (fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0)
        result = LastError();
    // fd is still -1 at this point, so nothing else would close the refused descriptor. The result
    // was taken earlier because close may overwrite errno.
    if (result != B_OK) {
        ::close(opened);
        return result;
    }
    fd = opened;
    openMode = givenOpenMode;
    return B_OK;
}

void BFile::Unset() {
    if (fd >= 0)
        ::close(fd);
    // Keeps a second Unset, or the destructor, from closing a number that may by then belong to
    // another file.
    fd = -1;
    openMode = 0;
    status = B_NO_INIT;
}

bool BFile::IsReadable() const {
    return fd >= 0 && (openMode & B_ACCESS_MODE_MASK) != B_WRITE_ONLY;
}

bool BFile::IsWritable() const {
    return fd >= 0 && (openMode & B_ACCESS_MODE_MASK) != B_READ_ONLY;
}

ssize_t BFile::Read(void* buffer, size_t size) {
    if (fd < 0)
        return status;
    if (buffer == nullptr)
        return B_BAD_VALUE;
    uint8* bytes = static_cast<uint8*>(buffer);
    return TransferAll(size, [&](size_t done) { return ::read(fd, bytes + done, size - done); });
}

ssize_t BFile::Write(const void* buffer, size_t size) {
    if (fd < 0)
        return status;
    if (buffer == nullptr)
        return B_BAD_VALUE;
    const uint8* bytes = static_cast<const uint8*>(buffer);
    return TransferAll(size, [&](size_t done) { return ::write(fd, bytes + done, size - done); });
}

ssize_t BFile::ReadAt(off_t position, void* buffer, size_t size) {
    if (fd < 0)
        return status;
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    uint8* bytes = static_cast<uint8*>(buffer);
    // pread does not move the file offset, so each round adds the bytes done to `position` itself.
    return TransferAll(size, [&](size_t done) {
        return ::pread(fd, bytes + done, size - done, position + off_t(done));
    });
}

ssize_t BFile::WriteAt(off_t position, const void* buffer, size_t size) {
    if (fd < 0)
        return status;
    if (buffer == nullptr || position < 0)
        return B_BAD_VALUE;
    const uint8* bytes = static_cast<const uint8*>(buffer);
    return TransferAll(size, [&](size_t done) {
        return ::pwrite(fd, bytes + done, size - done, position + off_t(done));
    });
}

off_t BFile::Seek(off_t position, uint32 whence) {
    if (fd < 0)
        return status;
    // lseek on Linux knows further values, such as SEEK_DATA; they are refused here.
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return B_BAD_VALUE;
    const off_t result = ::lseek(fd, position, int(whence));
    return result < 0 ? off_t(LastError()) : result;
}

off_t BFile::Position() const {
    if (fd < 0)
        return status;
    const off_t result = ::lseek(fd, 0, SEEK_CUR);
    return result < 0 ? off_t(LastError()) : result;
}

status_t BFile::GetSize(off_t* size) const {
    if (fd < 0)
        return status;
    if (size == nullptr)
        return B_BAD_VALUE;
    struct stat info;
    if (fstat(fd, &info) != 0)
        return LastError();
    *size = info.st_size;
    return B_OK;
}

status_t BFile::SetSize(off_t size) {
    if (fd < 0)
        return status;
    if (size < 0)
        return B_BAD_VALUE;
    if (!IsWritable())
        return B_NOT_ALLOWED;
    // Growing adds zeros and cutting drops the rest, but neither moves the file offset: a position
    // of 10 stays 10 after SetSize(4).
    return ::ftruncate(fd, size) == 0 ? B_OK : LastError();
}
