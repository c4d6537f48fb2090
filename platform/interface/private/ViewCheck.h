// The bookkeeping of a view's children, checked with KIT_CHECKS: a parent keeps its children
// in an array, their frames in a second one index for index, and each child its parent and
// its index in the first.
#pragma once

#include <cstddef>
#include <span>

#include "InvariantCheck.h"
#include "Rect.h"

namespace kit_checks {

// One child as its parent keeps it, beside what the child keeps of its place there.
struct ChildRecord {
    const void* child;
    const void* parentOfChild;  // the child's link to its parent
    size_t indexOfChild;        // where the child holds it is among its parent's children
    BRect keptFrame;            // the parent's entry for it in the array of child frames
    BRect expectedFrame;        // what that entry must be, for the child's frame and visibility
};

// Aborts unless the two arrays of `parent` are as long (`childCount`, `frameCount`) and each
// of `records`, the children from index `first` on, names `parent`, its own index and its
// frame.
void CheckChildRecords(const void* parent, size_t childCount, size_t frameCount, size_t first,
                       std::span<const ChildRecord> records);

}  // namespace kit_checks
