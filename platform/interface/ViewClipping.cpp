// What of a view may be drawn: its visible part in the window less its children, cut to
// the constraint it was given; during an update pass, the part being drawn.
#include "View.h"

#include "PixelBox.h"
#include "RectProbe.h"
#include "ViewLocation.h"
#include "Window.h"

namespace {

bool Meets(const pixman_box32_t& a, const pixman_box32_t& b) {
    return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

bool Covers(const pixman_box32_t& outer, const pixman_box32_t& inner) {
    return outer.x1 <= inner.x1 && outer.x2 >= inner.x2 && outer.y1 <= inner.y1 &&
           outer.y2 >= inner.y2;
}

// Whether `box` spans all the rows or all the columns of `extent`.
bool Crosses(const pixman_box32_t& box, const pixman_box32_t& extent) {
    return (box.y1 <= extent.y1 && box.y2 >= extent.y2) ||
           (box.x1 <= extent.x1 && box.x2 >= extent.x2);
}

// A child's frame where it lies in the window, with the pixels it covers there.
struct ChildInWindow {
    BRect frame;
    pixman_box32_t box;
};

// Cuts a child out of `region` and updates the region's `extent`; false once nothing is left.
bool ExcludeChild(BRegion& region, const ChildInWindow& child, pixman_box32_t& extent) {
    // A child covering all that is left empties the region without region work.
    if (Covers(child.box, extent)) {
        region.MakeEmpty();
        return false;
    }
    region.Exclude(child.frame);
    if (region.IsEmpty())
        return false;
    extent = *pixman_region32_extents(region.PixmanRegion());
    return true;
}

}  // namespace

BRect BView::VisibleRectInWindow() const {
    return PlacementInWindow().visible;
}

BRegion BView::VisibleAreaInWindow() const {
    if (ownerWindow == nullptr || !IsVisibleInTree())
        return BRegion();
    return BRegion(VisibleRectInWindow());
}

void BView::CollectChildrenMeeting(BRect area, BPoint origin, size_t from,
                                   std::vector<uint32>& indices) const {
    RectProbe probe(area, origin);
    const BRect* frames = childFrames.data();
    const BRect* end = frames + childFrames.size();
    // The search for the next child met is a loop of its own: the list's bookkeeping would
    // otherwise weigh on every child of a crowded view, though few are met.
    for (const BRect* frame = frames + from;; frame++) {
        while (frame != end && !probe.MeetsEdgesOf(*frame))
            frame++;
        if (frame == end)
            return;
        indices.push_back(uint32(frame - frames));
    }
}

void BView::ExcludeChildren(BRegion& region, BPoint origin) const {
    if (childFrames.empty() || region.IsEmpty())
        return;
    std::vector<uint32> candidates;
    CollectChildrenMeeting(region.Frame(), origin, 0, candidates);
    ExcludeChildren(region, origin, candidates);
}

void BView::ExcludeChildren(BRegion& region, BPoint origin,
                            std::span<const uint32> candidates) const {
    if (candidates.empty() || region.IsEmpty())
        return;
    pixman_box32_t extent = *pixman_region32_extents(region.PixmanRegion());
    // A child lying across the whole region cuts a rectangle down to a rectangle, without
    // region work, so those go first; up to a few others wait until they are done.
    constexpr size_t kMaxDeferred = 16;
    ChildInWindow deferred[kMaxDeferred];
    size_t deferredCount = 0;
    for (uint32 index : candidates) {
        ChildInWindow child{childFrames[index].OffsetByCopy(origin), {}};
        if (!pixel::BoxOf(child.frame, child.box) || !Meets(child.box, extent))
            continue;
        if (!Crosses(child.box, extent) && deferredCount < kMaxDeferred) {
            deferred[deferredCount++] = child;
            continue;
        }
        if (!ExcludeChild(region, child, extent))
            return;
    }
    for (size_t i = 0; i < deferredCount; i++) {
        if (Meets(deferred[i].box, extent) && !ExcludeChild(region, deferred[i], extent))
            return;
    }
}

void BView::ApplyConstraint(BRegion& region) const {
    if (!constrained)
        return;
    // The region, mostly one rectangle, goes to the constraint's coordinates and back: a
    // constraint cut by many siblings is costly to copy.
    const Pixel& origin = CurrentLocation().pixelInWindow;
    region.OffsetBy(-origin.x, -origin.y);
    region.IntersectWith(constraint);
    region.OffsetBy(origin.x, origin.y);
}

bool BView::ConstraintExcludes(BRect rect, BPoint origin) const {
    if (!constrained)
        return false;
    pixman_box32_t box;
    if (!pixel::BoxOf(rect, box))
        return true;
    int32 dx = pixel::Of(origin.x), dy = pixel::Of(origin.y);
    return !constraint.Intersects(
        BRect(box.x1 - dx, box.y1 - dy, box.x2 - 1 - dx, box.y2 - 1 - dy));
}

BRegion BView::ComputeClip() const {
    BRegion clip = VisibleAreaInWindow();
    ExcludeChildren(clip, OriginInWindow());
    ApplyConstraint(clip);
    return clip;
}

void BView::BeginPass(BRegion&& base) {
    passBase = std::move(base);
    if (constrained) {
        passClip = passBase;
        ApplyConstraint(passClip);
    }
    inPass = true;
}

void BView::EndPass() {
    // The pass regions keep their rectangles' storage: a view is mostly drawn again with a
    // clip of about as many, and would otherwise allocate it anew on every pass.
    inPass = false;
}

const BRegion& BView::DrawingClip() const {
    if (inPass)
        return constrained ? passClip : passBase;
    uint64 generation = ownerWindow ? ownerWindow->LayoutGeneration() : 0;
    if (cachedClipGeneration != generation) {
        cachedClip = ComputeClip();
        cachedClipGeneration = generation;
    }
    return cachedClip;
}

void BView::ConstrainClippingRegion(BRegion* region) {
    // The z-order engine sets a constraint on every drag step: the region is copied into the
    // storage the view already has.
    constrained = region != nullptr;
    if (constrained)
        constraint = *region;
    else
        constraint.MakeEmpty();
    cachedClipGeneration = 0;
    if (inPass) {
        passClip = passBase;
        ApplyConstraint(passClip);
    }
}

void BView::GetClippingRegion(BRegion* region) const {
    if (region == nullptr)
        return;
    *region = ownerWindow ? DrawingClip() : BRegion();
    ConvertFromWindow(region);
}
