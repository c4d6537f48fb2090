// Cutting one box out of a pixman region without pixman's general region operation, which
// builds a region of the box, allocates the result and merges bands for every cut. The
// z-order engine makes one such cut for every sibling above a view it clips.
#pragma once

#include <pixman.h>

namespace box_cut {

// Cuts `cut` out of `region` in place and leaves it in pixman's canonical banded form, the
// same rectangles pixman_region32_subtract gives. False, with the region untouched, when the
// region has too many rectangles for the cut's own storage; pixman must do it then.
bool Subtract(pixman_region32_t& region, const pixman_box32_t& cut);

}  // namespace box_cut
