#include "PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace pixel_memory {

namespace {

// From this size on a block is mapped on its own; below it the heap serves it better.
constexpr size_t kMappedFrom = size_t(4) << 20;

bool IsMapped(size_t length) {
    return length >= kMappedFrom;
}

}  // namespace

// A fresh mapping reads as zeros, so a mapped block is zeroed either way.
void* Allocate(size_t length, Contents contents) {
    if (!IsMapped(length))
        return contents == Contents::Zeroed ? std::calloc(length, 1) : std::malloc(length);
    void* pixels =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pixels != MAP_FAILED ? pixels : nullptr;
}

void Prefault(void* pixels, size_t length) {
#ifdef MADV_POPULATE_WRITE
    // Only advice: a kernel without it leaves the pages to fault one by one.
    if (pixels != nullptr && IsMapped(length))
        madvise(pixels, length, MADV_POPULATE_WRITE);
#else
    static_cast<void>(pixels);
    static_cast<void>(length);
#endif
}

void Release(void* pixels, size_t length) {
    if (pixels == nullptr)
        return;
    if (IsMapped(length))
        munmap(pixels, length);
    else
        std::free(pixels);
}

}  // namespace pixel_memory
