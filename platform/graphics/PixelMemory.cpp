#include "PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace pixel_memory {

namespace {

// From this size on a block is mapped on its own; below it the heap serves it better.
constexpr size_t kMappedFrom = size_t(4) << 20;

bool IsMapped(size_t length) {
    return length >= kMappedFrom;
}

void* Map(size_t length) {
    void* pixels =
        mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pixels != MAP_FAILED ? pixels : nullptr;
}

struct Block {
    void* pixels;
    size_t length;
};

// The released mappings kept for reuse, those released first at the front.
class Recycler {
public:
    // A kept block of exactly `length`, or null. Without one, kept blocks of other lengths,
    // the first released first, give back at least `length` bytes: the fresh mapping that
    // follows then takes their place, and what is kept never adds to the memory the
    // program held before.
    void* Take(size_t length) {
        std::vector<Block> dropped;
        void* pixels = nullptr;
        {
            std::lock_guard guard(lock);
            const auto found = std::find_if(kept.begin(), kept.end(), [length](const Block& block) {
                return block.length == length;
            });
            if (found != kept.end()) {
                pixels = found->pixels;
                keptBytes -= length;
                kept.erase(found);
            } else {
                DropBeyond(keptBytes > length ? keptBytes - length : 0, dropped);
            }
        }
        Unmap(dropped);
        return pixels;
    }

    // Unmaps what no longer fits; the unmapping happens outside the lock.
    void Keep(void* pixels, size_t length) {
        std::vector<Block> dropped;
        {
            std::lock_guard guard(lock);
            if (length <= most) {
                kept.push_back(Block{pixels, length});
                keptBytes += length;
            } else {
                dropped.push_back(Block{pixels, length});
            }
            DropBeyond(most, dropped);
        }
        Unmap(dropped);
    }

    void SetMost(size_t bytes) {
        std::vector<Block> dropped;
        {
            std::lock_guard guard(lock);
            most = bytes;
            DropBeyond(most, dropped);
        }
        Unmap(dropped);
    }

    size_t KeptBytes() {
        std::lock_guard guard(lock);
        return keptBytes;
    }

private:
    void DropBeyond(size_t bytes, std::vector<Block>& dropped) {
        while (keptBytes > bytes) {
            dropped.push_back(kept.front());
            keptBytes -= kept.front().length;
            kept.erase(kept.begin());
        }
    }

    static void Unmap(const std::vector<Block>& blocks) {
        for (const Block& block : blocks)
            munmap(block.pixels, block.length);
    }

    std::mutex lock;
    std::vector<Block> kept;
    size_t keptBytes = 0;
    size_t most = 0;
};

// Never destroyed: bitmaps freed by other objects' destructors at exit still find it.
Recycler& TheRecycler() {
    static Recycler& recycler = *new Recycler();
    return recycler;
}

}  // namespace

// A fresh mapping reads as zeros, so a mapped block is zeroed either way.
void* Allocate(size_t length, Contents contents) {
    if (!IsMapped(length))
        return contents == Contents::Zeroed ? std::calloc(length, 1) : std::malloc(length);
    void* pixels = TheRecycler().Take(length);
    if (pixels == nullptr)
        return Map(length);
    if (contents == Contents::Zeroed)
        std::memset(pixels, 0, length);
    return pixels;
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
        TheRecycler().Keep(pixels, length);
    else
        std::free(pixels);
}

void KeepReleased(size_t bytes) {
    TheRecycler().SetMost(bytes);
}

size_t KeptBytes() {
    return TheRecycler().KeptBytes();
}

}  // namespace pixel_memory
