#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "PixelMemory.h"

using pixel_memory::Contents;

namespace {

int CountMappings() {
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);)
        count++;
    return count;
}

bool AllZero(const uint8_t* bytes, size_t length) {
    for (size_t i = 0; i < length; i++) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

// Sizes around the point where blocks get a mapping of their own, and photograph sizes
// that are not a whole number of pages.
const size_t kLengths[] = {
    4, 4096, 4 << 20, (4 << 20) - 4, (4 << 20) + 4, 2000 * 1500 * 4, 4000 * 3000 * 4 + 12};

}  // namespace

TEST(PixelMemory, BlocksAreZeroedWhenAskedAndWritableToTheirLastByte) {
    for (size_t length : kLengths) {
        auto* bytes = static_cast<uint8_t*>(pixel_memory::Allocate(length, Contents::Zeroed));
        ASSERT_NE(bytes, nullptr) << length;
        EXPECT_TRUE(AllZero(bytes, length)) << length;
        bytes[0] = 1;
        bytes[length - 1] = 1;
        pixel_memory::Release(bytes, length);

        bytes = static_cast<uint8_t*>(pixel_memory::Allocate(length, Contents::Undefined));
        ASSERT_NE(bytes, nullptr) << length;
        std::memset(bytes, 0xab, length);
        pixel_memory::Release(bytes, length);
    }
    pixel_memory::Release(nullptr, 1 << 24);
}

// A block given back with the wrong extent would leave part of its mapping behind. Only
// blocks that get mappings of their own: heap blocks may make the allocator (or a
// sanitizer's) map more memory of its own.
TEST(PixelMemory, ReleasingGivesEveryMappingBack) {
    const size_t lengths[] = {4 << 20, (4 << 20) + 4, 2000 * 1500 * 4, 4000 * 3000 * 4 + 12};
    void* blocks[std::size(lengths)];
    CountMappings();  // whatever reading the list allocates is in place before counting
    const int before = CountMappings();
    for (int round = 0; round < 20; round++) {
        for (size_t i = 0; i < std::size(lengths); i++)
            blocks[i] = pixel_memory::Allocate(
                lengths[i], round % 2 == 0 ? Contents::Zeroed : Contents::Undefined);
        for (size_t i = 0; i < std::size(lengths); i++)
            pixel_memory::Release(blocks[i], lengths[i]);
    }
    EXPECT_EQ(CountMappings(), before);
}

// A block kept for reuse comes back for the same length only, zeroed when asked although it
// was written. A block of a length none kept has makes kept ones of other lengths go, as
// many bytes as it takes; what no longer fits within what may be kept goes, the first
// released first; and everything once nothing may be kept.
TEST(PixelMemory, ReleasedMappingsAreKeptWithinTheLimitForTheSameLength) {
    const size_t photo = 4000 * 3000 * 4 + 12, other = 2000 * 1500 * 4;
    CountMappings();
    const int before = CountMappings();
    pixel_memory::KeepReleased(2 * photo);

    auto* first = static_cast<uint8_t*>(pixel_memory::Allocate(photo, Contents::Undefined));
    ASSERT_NE(first, nullptr);
    std::memset(first, 0xab, photo);
    pixel_memory::Release(first, photo);
    EXPECT_EQ(pixel_memory::KeptBytes(), photo);
    auto* again = static_cast<uint8_t*>(pixel_memory::Allocate(photo, Contents::Zeroed));
    EXPECT_EQ(again, first);
    EXPECT_TRUE(AllZero(again, photo));
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);

    void* second = pixel_memory::Allocate(photo, Contents::Undefined);
    pixel_memory::Release(again, photo);
    pixel_memory::Release(second, photo);
    EXPECT_EQ(pixel_memory::KeptBytes(), 2 * photo);
    // One photograph's block goes for the smaller one, the other stays.
    void* smaller = pixel_memory::Allocate(other, Contents::Undefined);
    EXPECT_EQ(pixel_memory::KeptBytes(), photo);
    void* kept = pixel_memory::Allocate(photo, Contents::Undefined);
    EXPECT_EQ(kept, second);

    // Two photographs do not fit beside the smaller block: the first released goes.
    void* third = pixel_memory::Allocate(photo, Contents::Undefined);
    pixel_memory::Release(smaller, other);
    pixel_memory::Release(kept, photo);
    pixel_memory::Release(third, photo);
    EXPECT_EQ(pixel_memory::KeptBytes(), 2 * photo);
    void* last = pixel_memory::Allocate(photo, Contents::Undefined);
    EXPECT_TRUE(last == kept || last == third);
    pixel_memory::Release(last, photo);

    pixel_memory::KeepReleased(photo - 1);
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);
    void* tooLarge = pixel_memory::Allocate(photo, Contents::Undefined);
    pixel_memory::Release(tooLarge, photo);
    EXPECT_EQ(pixel_memory::KeptBytes(), 0u);
    pixel_memory::KeepReleased(0);
    EXPECT_EQ(CountMappings(), before);
}
