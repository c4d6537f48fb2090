// pixman's own consistency check of a region the kit has built, with KIT_CHECKS.
#pragma once

#include <pixman.h>

#include "InvariantCheck.h"

namespace kit_checks {

// Aborts when `region` is not in pixman's canonical banded form.
void CheckRegionNow(pixman_region32_t& region);

inline void CheckRegion(pixman_region32_t& region) {
    if constexpr (kEnabled)
        CheckRegionNow(region);
}

}  // namespace kit_checks
