#include "ZOrderCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ZOrderedView.h"

namespace kit_checks {
namespace {

// The views met from `start` following `step`, with no more steps than the manager has
// children: a list longer than that goes round in a circle, which a view met twice always
// means, or holds strangers.
template <typename Step>
std::vector<const CZOrderedView*> Walk(const BView& manager, const CZOrderedView* start, Step step,
                                       const char* direction) {
    std::vector<const CZOrderedView*> views;
    for (const CZOrderedView* view = start; view != nullptr; view = step(view)) {
        if (views.size() == size_t(manager.CountChildren()))
            Fail("z-order links", std::string("the walk ") + direction +
                                      " meets more views than the manager has children");
        views.push_back(view);
    }
    return views;
}

}  // namespace

void CheckZOrderLinksNow(const BView& manager, const CZOrderedView* front,
                         const CZOrderedView* back) {
    std::vector<const CZOrderedView*> down = Walk(
        manager, front, [](const CZOrderedView* view) { return view->belowView; },
        "from the front");
    std::vector<const CZOrderedView*> up = Walk(
        manager, back, [](const CZOrderedView* view) { return view->aboveView; }, "from the back");
    std::reverse(up.begin(), up.end());
    if (down != up)
        Fail("z-order links", "the walk from the front meets " + std::to_string(down.size()) +
                                  " views, the walk from the back " + std::to_string(up.size()) +
                                  ", not the same in opposite orders");
    for (size_t i = 0; i < down.size(); i++) {
        if (down[i]->Parent() != &manager)
            Fail("z-order links",
                 "view " + std::to_string(i) + " from the front is no child of the manager");
    }
}

}  // namespace kit_checks
