/*
 * Runs pixman's self-check on a region and, only when that fails, builds a message from the
 * rectangle count and the extents, whose x2 and y2 lie past the last pixel.
 */
#include "RegionCheck.h"

namespace kit_checks {

void CheckRegionNow(pixman_region32_t& region) {
    if (pixman_region32_selfcheck(&region))
        return;
    const pixman_box32_t& extents = *pixman_region32_extents(&region);
    Fail("region self-check", std::to_string(pixman_region32_n_rects(&region)) +
                                  " rectangles within (" + std::to_string(extents.x1) + ", " +
                                  std::to_string(extents.y1) + ", " + std::to_string(extents.x2) +
                                  ", " + std::to_string(extents.y2) + ")");
}

}  // namespace kit_checks
