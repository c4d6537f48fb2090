// The z-order list of a manager's children, checked with KIT_CHECKS: walked from the front
// down and from the back up it must meet the same views in opposite orders, each of them one
// of the manager's children, once. A child may be outside the list: it is added to the tree
// first and linked later.
#pragma once

#include "InvariantCheck.h"

class BView;
class CZOrderedView;

namespace kit_checks {

// Aborts naming the broken link unless the list from `front` to `back` is as above.
void CheckZOrderLinksNow(const BView& manager, const CZOrderedView* front,
                         const CZOrderedView* back);

inline void CheckZOrderLinks(const BView& manager, const CZOrderedView* front,
                             const CZOrderedView* back) {
    if constexpr (kEnabled)
        CheckZOrderLinksNow(manager, front, back);
}

}  // namespace kit_checks
