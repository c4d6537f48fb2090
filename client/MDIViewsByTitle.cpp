/*
 * Collects the frames by walking GetNextMDIView from null until it returns null, then sorts the
 * pointers by title, with the address deciding between equal titles.
 */
#include "MDIViewsByTitle.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "MDIClientView.h"
#include "MDIView.h"

namespace {

bool ListedBefore(const CMDIView* a, const CMDIView* b) {
    // strcmp compares as unsigned char, as the order promises.
    int order = std::strcmp(a->Title(), b->Title());
    if (order != 0)
        return order < 0;
    // std::less gives a total order even for pointers to unrelated objects, which a plain < does
    // not promise.
    return std::less<const CMDIView*>()(a, b);
}

}  // namespace

std::vector<CMDIView*> MDIViewsByTitle(const CMDIClientView& clientView) {
    std::vector<CMDIView*> frames;
    for (CMDIView* frame = clientView.GetNextMDIView(nullptr); frame != nullptr;
         frame = clientView.GetNextMDIView(frame))
        frames.push_back(frame);
    std::sort(frames.begin(), frames.end(), ListedBefore);
    return frames;
}
