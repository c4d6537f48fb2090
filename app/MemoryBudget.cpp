/*
 * Derives a byte budget from physical memory, lets an environment setting in megabytes replace it,
 * and keeps the first answer for the process.
 */
#include "MemoryBudget.h"

#include <unistd.h>

#include <algorithm>

#include "EnvironmentSetting.h"

namespace {

constexpr uint64 kMegabyte = uint64(1) << 20;
constexpr uint64 kMostByDefault = uint64(1) << 30;

uint64 PhysicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? uint64(pages) * uint64(pageSize) : 0;
}

}  // namespace

// A machine that does not say how much memory it has gets the largest default.
uint64 DefaultMemoryBudget(uint64 physicalBytes) {
    if (physicalBytes == 0)
        return kMostByDefault;
    // 2 GiB of memory gives 512 MiB, 8 GiB the full 1 GiB; the floor keeps the fallback at 1 or
    // more once divided into megabytes.
    return std::max(kMegabyte, std::min(physicalBytes / 4, kMostByDefault));
}

uint64 MemoryBudgetFromEnvironment() {
    const uint64 fallbackMB = DefaultMemoryBudget(PhysicalMemory()) / kMegabyte;
    return WholeNumberSetting("KIT_IMAGE_MEMORY_MB", fallbackMB, 1, kLargestMemoryBudgetMB) *
           kMegabyte;
}

uint64 MemoryBudget() {
    static const uint64 budget = MemoryBudgetFromEnvironment();
    return budget;
}
