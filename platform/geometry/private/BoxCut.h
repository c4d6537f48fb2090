// Cutting a region by one box in one banded pass, without pixman's general region
// operation, which builds a region of the box and merges the bands of both every time. The
// z-order engine cuts a view's clipping by every sibling above it, and the update pass clips
// each view's rectangle by the region its siblings leave it.
#pragma once

#include <pixman.h>

namespace box_cut {

// Each leaves `result` in pixman's canonical banded form, the same rectangles pixman's own
// operation gives; `result` may be `region` itself. False, with `result` untouched, when the
// region has too many rectangles for the cut's own storage, or pixman has no memory for the
// result: pixman's own operation must do it then.

// `region` less `cut`.
bool Subtract(pixman_region32_t& region, const pixman_box32_t& cut);
// The part of `region` inside `box`.
bool Intersect(const pixman_region32_t& region, const pixman_box32_t& box,
               pixman_region32_t& result);

}  // namespace box_cut
