/*
 * Loops pread or pwrite over the bytes still to go, so a short transfer continues where it
 * stopped, and the descriptor's own file position stays where it was.
 */
#include "Transfer.h"

#include <unistd.h>

#include <cerrno>

namespace transfer {

namespace {

// Repeats `move` (pread or pwrite) until all of `size` bytes have gone.
template <typename Bytes, typename Move>
bool MoveAllAt(int fd, Bytes* bytes, size_t size, off_t offset, Move move) {
    while (size > 0) {
        const ssize_t moved = move(fd, bytes, size, offset);
        if (moved < 0 && errno == EINTR)
            continue;
        // Zero from pread means the file ended early; retrying it would loop forever.
        if (moved <= 0)
            return false;
        bytes += moved;
        size -= size_t(moved);
        offset += moved;
    }
    return true;
}

}  // namespace

bool ReadAllAt(int fd, void* out, size_t size, off_t offset) {
    return MoveAllAt(fd, static_cast<char*>(out), size, offset, pread);
}

bool WriteAllAt(int fd, const void* data, size_t size, off_t offset) {
    return MoveAllAt(fd, static_cast<const char*>(data), size, offset, pwrite);
}

}  // namespace transfer
