// Whole reads and writes at an offset in a file, retried after interruptions: the helper
// and the program move pixels through memfds with these.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace transfer {

// False when reading fails, or when the file ends before `size` bytes.
bool ReadAllAt(int fd, void* out, size_t size, off_t offset);

// False when writing fails.
bool WriteAllAt(int fd, const void* data, size_t size, off_t offset);

}  // namespace transfer
