/*
 * Reads a file's identity, size and modification time with one stat call; an empty path or failure
 * gives none.
 */
#include "FileStamp.h"

#include <sys/stat.h>

std::optional<FileStamp> StampOf(const entry_ref& ref) {
    struct stat status {};
    if (ref.path.empty() || stat(ref.path.c_str(), &status) != 0)
        return std::nullopt;
    return FileStamp{uint64(status.st_dev), uint64(status.st_ino), int64(status.st_size),
                     int64(status.st_mtim.tv_sec), int64(status.st_mtim.tv_nsec)};
}
