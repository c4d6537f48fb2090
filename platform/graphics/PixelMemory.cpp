#include "PixelMemory.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace pixel_memory {

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// From this size on a block is mapped on its own; below it the heap serves it better.
constexpr size_t kMappedFrom = 2 * kHugePage;

bool IsMapped(size_t length) {
    return length >= kMappedFrom;
}

// Whole small pages only: rounding up to huge pages would leave up to 2 MB per picture
// resident for nothing. The huge pages cover the block but for its tail.
size_t MappedLength(size_t length) {
    constexpr size_t kPage = 4096;
    return (length + kPage - 1) & ~(kPage - 1);
}

// A mapping of `length` bytes starting on a huge page: one huge page more is mapped, then
// the ends beyond the aligned block are given back.
void* MapAligned(size_t length) {
    const size_t spread = length + kHugePage;
    void* mapping =
        mmap(nullptr, spread, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (start + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
    if (aligned > start)
        munmap(mapping, aligned - start);
    const size_t tail = start + spread - (aligned + length);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + length), tail);
    return reinterpret_cast<void*>(aligned);
}

}  // namespace

void* Allocate(size_t length, bool zeroed) {
    if (!IsMapped(length))
        return zeroed ? std::calloc(length, 1) : std::malloc(length);
    void* pixels = MapAligned(MappedLength(length));
    // Only advice: without huge pages the mapping still works, with small pages. A fresh
    // mapping reads as zeros either way.
    if (pixels != nullptr)
        madvise(pixels, MappedLength(length), MADV_HUGEPAGE);
    return pixels;
}

void Release(void* pixels, size_t length) {
    if (pixels == nullptr)
        return;
    if (IsMapped(length))
        munmap(pixels, MappedLength(length));
    else
        std::free(pixels);
}

}  // namespace pixel_memory
