// Where the drag benchmarks put their children, in the parent's coordinates: the dragged one
// meets three others, which lie at the back; the rest lie apart from it, overlapping each
// other in the right part of the window. Each step moves the dragged one by kDragStep and
// back, so that it always meets the same three.
#pragma once

#include "Rect.h"

namespace bench {

constexpr float kDragStep = 3;
constexpr BRect kDragged(40, 150, 339, 349);
constexpr BRect kDraggedNeighbours[] = {
    BRect(0, 100, 299, 299),
    BRect(200, 60, 499, 259),
    BRect(120, 260, 419, 459),
};

}  // namespace bench
