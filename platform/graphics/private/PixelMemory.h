// Memory for a bitmap's pixels. Pictures of photograph size get a mapping of their own,
// aligned for and asked to be backed by huge pages: a fresh 12 MB picture then costs a few
// page faults instead of three thousand, and its memory goes back to the system as soon as
// the bitmap is freed. Smaller pixel blocks come from the heap.
#pragma once

#include <cstddef>

namespace pixel_memory {

// `length` bytes, zero-filled when `zeroed`; null when there is no memory.
void* Allocate(size_t length, bool zeroed);
// Gives back a block from Allocate, which must be given the same length.
void Release(void* pixels, size_t length);

}  // namespace pixel_memory
