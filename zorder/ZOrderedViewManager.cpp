#include "ZOrderedViewManager.h"

#include <cmath>
#include <vector>

#include "RectProbe.h"
#include "ZOrderCheck.h"

namespace {

// Half the side of the square, around the manager's origin, in which children can lie.
constexpr float kFullAreaExtent = 16384;

// The first view from `from` toward the back that is `stop` or meets `probe`; null at the
// end of the list. Most views of a long list are passed over here, so the loop is kept to
// the link and the rectangle test.
CZOrderedView* NextMeeting(CZOrderedView* from, const RectProbe& probe, const CZOrderedView* stop) {
    CZOrderedView* view = from;
    while (view != nullptr && view != stop && !probe.Meets(view->screenRect))
        view = view->belowView;
    return view;
}

}  // namespace

CZOrderedViewManager::CZOrderedViewManager(BRect frame, const char* name, uint32 resizingMode,
                                           uint32 flags)
    : BView(frame, name, resizingMode, flags),
      topView(nullptr),
      bottomView(nullptr),
      firstActivation(true),
      lastScreenOrigin(-1042.0f, -1024.0f) {}

BRect CZOrderedViewManager::FullArea() const {
    return ConvertToScreen(
        BRect(-kFullAreaExtent, -kFullAreaExtent, kFullAreaExtent, kFullAreaExtent));
}

void CZOrderedViewManager::WindowActivated(bool) {
    if (!firstActivation)
        return;
    Z_RecalcClipping(topView);
    firstActivation = false;
    Z_InvalidateChildren(this);
}

void CZOrderedViewManager::ScrollTo(BPoint where) {
    const BPoint moved = where - Bounds().LeftTop();
    BView::ScrollTo(where);
    if (moved.x != std::trunc(moved.x) || moved.y != std::trunc(moved.y))
        Z_RecalcClipping(topView);
}

void CZOrderedViewManager::Z_AddChild(CZOrderedView* view) {
    AddChild(view, nullptr);
    Z_BringToFront(view);
}

void CZOrderedViewManager::Z_RemoveView(CZOrderedView* view) {
    if (view == nullptr)
        return;
    if (!view->IsHidden()) {
        CZOrderedView* below = view->belowView;
        view->Hide();
        if (below != nullptr)
            Z_UpdateClipping(view);
    }
    if (view == topView)
        topView = view->belowView;
    if (view == bottomView)
        bottomView = view->aboveView;
    view->RemoveSelf();
    view->RemoveFromZOrder();
    CheckLinks();
}

void CZOrderedViewManager::Z_BringToFront(CZOrderedView* view) {
    if (view == nullptr || view == topView)
        return;
    Z_UpdateCachedRects();
    BRegion formerlyCovered;
    if (view->Window() != nullptr)
        view->ObscuredRegion(nullptr, CZOrderedView::kScreenCoordinates, formerlyCovered);

    if (view == bottomView)
        bottomView = view->aboveView;
    view->RemoveFromZOrder();
    view->SetAboveView(nullptr);
    view->SetBelowView(topView);
    if (topView != nullptr)
        topView->SetAboveView(view);
    if (bottomView == nullptr)
        bottomView = view;
    topView = view;
    CheckLinks();

    if (view->Window() != nullptr) {
        Z_UpdateClipping(view);
        Z_InvalidateChildren(view, formerlyCovered);
    }
}

void CZOrderedViewManager::Z_SendToBack(CZOrderedView* view) {
    if (view == nullptr || view == bottomView)
        return;
    Z_UpdateCachedRects();
    if (view == topView)
        topView = view->belowView;
    CZOrderedView* formerlyBelow = view->belowView;

    view->RemoveFromZOrder();
    view->SetAboveView(bottomView);
    view->SetBelowView(nullptr);
    if (bottomView != nullptr)
        bottomView->SetBelowView(view);
    if (topView == nullptr)
        topView = view;
    bottomView = view;
    CheckLinks();

    if (view->Window() != nullptr) {
        BRect rect = view->screenRect;
        // A view that was in no list has nothing below it to uncover; it still needs its
        // own clipping at the back.
        CZOrderedView* first = formerlyBelow != nullptr ? formerlyBelow : view;
        Z_ViewPositionChanged(first, rect, rect, kForceRedraw);
    }
}

void CZOrderedViewManager::Z_RecalcClipping(CZOrderedView* view) {
    if (view == nullptr || Window() == nullptr || view->Window() == nullptr)
        return;
    Z_UpdateCachedRects();
    // From scratch means every cached rectangle too: a refresh made while the window was
    // still hidden saw no child, yet it recorded the origin, so the origin check alone would
    // leave them all invalid after the window is shown.
    RefreshScreenRects();
    if (Z_InBatch()) {
        recalcDeferred = true;
        return;
    }
    CZOrderedView* from = nullptr;
    BRegion clip;
    for (CZOrderedView* target = view; target != nullptr; target = target->belowView)
        from = Z_ReclipFromAbove(target, from, clip, nullptr);
}

void CZOrderedViewManager::Z_UpdateClipping(CZOrderedView* view) {
    if (view == nullptr || Window() == nullptr || view->Window() == nullptr)
        return;
    Z_UpdateCachedRects();
    // A view moved or resized while hidden kept its old cached rectangle; once shown it must
    // be clipped, and clip the views below, where it is now.
    view->UpdateScreenRect();
    BRect rect = view->screenRect;
    Z_ViewPositionChanged(view, rect, rect, kRedrawAsViewAsks);
}

void CZOrderedViewManager::Z_InvalidateChildren(BView* view, BRegion& region) {
    BRect bounds = view->ConvertToScreen(view->Bounds());
    for (int32 i = 0; i < region.CountRects(); i++) {
        BRect rect = region.RectAt(i);
        if (rect.Intersects(bounds))
            view->Invalidate(view->ConvertFromScreen(rect));
    }
    for (int32 i = 0; i < view->CountChildren(); i++)
        Z_InvalidateChildren(view->ChildAt(i), region);
}

void CZOrderedViewManager::Z_InvalidateChildren(BView* view) {
    view->Invalidate();
    for (int32 i = 0; i < view->CountChildren(); i++)
        Z_InvalidateChildren(view->ChildAt(i));
}

void CZOrderedViewManager::Z_ViewPositionChanged(CZOrderedView* view, BRect oldRect, BRect newRect,
                                                 bool forceRedraw) {
    Z_UpdateCachedRects();
    BRect changed = oldRect | newRect;
    bool redraw = view->RedrawBelow() || forceRedraw;
    bool deferred = Z_InBatch();
    if (deferred) {
        DeferReclip(changed);
        // The walk below is then for repainting only.
        if (!redraw)
            return;
    }
    std::vector<CZOrderedView*> affected;
    // One allocation for the usual few; the list still grows for a crowded area.
    affected.reserve(8);
    BRect limit = LimitOfChange(view, changed, &affected);
    if (!deferred)
        ReclipEach(affected, limit);
    if (redraw) {
        BRegion invalid;
        invalid.Include(newRect);
        invalid.Include(oldRect);
        for (CZOrderedView* target : affected)
            Z_InvalidateChildren(target, invalid);
    }
}

// Only the views from `view` down that meet the change can see a different clip. The limit
// grows by each of them, so every view above that meets one of them meets it.
BRect CZOrderedViewManager::LimitOfChange(CZOrderedView* view, BRect changed,
                                          std::vector<CZOrderedView*>* affected) const {
    BRect limit = changed;
    RectProbe meetsChange(changed);
    for (CZOrderedView* below = NextMeeting(view, meetsChange, nullptr); below != nullptr;
         below = NextMeeting(below->belowView, meetsChange, nullptr)) {
        if (affected != nullptr)
            affected->push_back(below);
        limit = limit | below->screenRect;
    }
    return limit;
}

// One region carried down the list, so that each view costs one step from the one before.
void CZOrderedViewManager::ReclipEach(const std::vector<CZOrderedView*>& views, BRect& limit) {
    CZOrderedView* from = nullptr;
    BRegion clip;
    for (CZOrderedView* target : views)
        from = Z_ReclipFromAbove(target, from, clip, &limit);
}

void CZOrderedViewManager::Z_ResizeViewTo(CZOrderedView* view, float width, float height) {
    Z_UpdateCachedRects();
    BRect oldRect = view->screenRect;
    view->ResizeTo(width, height);
    view->UpdateScreenRect();
    if (view->screenRect != oldRect)
        Z_ViewPositionChanged(view, oldRect, view->screenRect, kRedrawAsViewAsks);
}

void CZOrderedViewManager::Z_MoveViewTo(CZOrderedView* view, BPoint where) {
    Z_UpdateCachedRects();
    BRect oldRect = view->screenRect;
    view->MoveTo(where);
    view->UpdateScreenRect();
    if (view->screenRect != oldRect)
        Z_ViewPositionChanged(view, oldRect, view->screenRect, kRedrawAsViewAsks);
}

void CZOrderedViewManager::Z_UpdateCachedRects() {
    if (Window() == nullptr)
        return;
    BPoint origin = ConvertToScreen(BPoint(0, 0));
    if (origin == lastScreenOrigin)
        return;
    RefreshScreenRects();
}

void CZOrderedViewManager::RefreshScreenRects() {
    for (CZOrderedView* view = topView; view != nullptr; view = view->belowView)
        view->UpdateScreenRect();
    lastScreenOrigin = ConvertToScreen(BPoint(0, 0));
}

CZOrderedView* CZOrderedViewManager::Z_ReclipFromAbove(CZOrderedView* view, CZOrderedView* start,
                                                       BRegion& region, BRect* limit) {
    if (start == nullptr) {
        start = topView;
        region.Include(FullArea());
    }
    // Without a limit every view is met.
    RectProbe meetsLimit(limit != nullptr ? *limit : BRect());
    auto next = [&](CZOrderedView* from) {
        return limit != nullptr ? NextMeeting(from, meetsLimit, view) : from;
    };
    // The rectangle test comes first: it is cheaper than asking every ancestor whether the
    // view is hidden, and most views of a long list fail it.
    for (CZOrderedView* above = next(start); above != nullptr; above = next(above->belowView)) {
        if (above == view) {
            above->ApplyClippingRegion(nullptr, region);
            return above;
        }
        if (!above->IsHidden())
            region.Exclude(above->screenRect);
    }
    return nullptr;
}

void CZOrderedViewManager::Z_BeginBatch() {
    batchDepth++;
}

void CZOrderedViewManager::Z_EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0)
        return;
    if (linksCheckDeferred) {
        linksCheckDeferred = false;
        kit_checks::CheckZOrderLinks(*this, topView, bottomView);
    }
    ReclipDeferred();
    Z_BatchEnded();
}

bool CZOrderedViewManager::Z_InBatch() const {
    return batchDepth > 0;
}

void CZOrderedViewManager::Z_BatchEnded() {}

// The check walks the whole list: once for a batch, so that a batch of adds stays linear in
// the number of children with the checks built in.
void CZOrderedViewManager::CheckLinks() {
    if (Z_InBatch())
        linksCheckDeferred = kit_checks::kEnabled;
    else
        kit_checks::CheckZOrderLinks(*this, topView, bottomView);
}

// Kept in this view's coordinates, so that it stays right if the view moves on screen before
// the batch ends.
void CZOrderedViewManager::DeferReclip(BRect changed) {
    // An invalid rectangle meets no view: there is nothing to re-clip for it.
    if (!changed.IsValid())
        return;
    changed.OffsetBy(-lastScreenOrigin.x, -lastScreenOrigin.y);
    deferredChange = deferredChange.IsValid() ? deferredChange | changed : changed;
}

// Every view whose clip an operation of the batch could have changed meets one of the
// changed rectangles, so one walk from the front over their union re-clips them all; a view
// re-clipped without need gets the clip it had.
void CZOrderedViewManager::ReclipDeferred() {
    BRect changed = deferredChange;
    deferredChange = BRect();
    if (recalcDeferred) {
        recalcDeferred = false;
        Z_RecalcClipping(topView);
        return;
    }
    if (!changed.IsValid() || Window() == nullptr)
        return;
    Z_UpdateCachedRects();
    changed.OffsetBy(lastScreenOrigin);
    ReclipMeeting(changed);
}

// The walk of ReclipEach over the views meeting the change, made in one pass that asks each
// view once whether it is hidden: after a batch the views are many, and each question costs
// a visit to the view's memory.
void CZOrderedViewManager::ReclipMeeting(BRect changed) {
    RectProbe meetsLimit(LimitOfChange(topView, changed, nullptr)), meetsChange(changed);
    // Hidden with this view or its window, every child is; asked once, so that each child is
    // asked only for itself.
    const bool allHidden = IsHidden();
    BRegion clip(FullArea());
    for (CZOrderedView* view = NextMeeting(topView, meetsLimit, nullptr); view != nullptr;
         view = NextMeeting(view->belowView, meetsLimit, nullptr)) {
        bool hidden = allHidden || view->IsHidden(this);
        if (meetsChange.Meets(view->screenRect))
            ApplyNearPart(view, hidden, clip);
        if (!hidden)
            clip.Exclude(view->screenRect);
    }
}

// Inside the view the clip is the same as with the whole region, and the view stores the few
// rectangles near it instead of the outline of everything above it, which after a batch of
// adds is long and would be copied into every view.
void CZOrderedViewManager::ApplyNearPart(CZOrderedView* view, bool hidden, BRegion& region) {
    // A hidden view's cached rectangle may be stale; it gets the whole region.
    if (hidden) {
        view->ApplyClippingRegion(nullptr, region);
        return;
    }
    // A pixel beyond each edge, so that no rounding of a fractional edge can cut into the view.
    BRegion near(view->screenRect.InsetByCopy(-1, -1));
    near.IntersectWith(region);
    view->ApplyClippingRegion(nullptr, near);
}

CZOrderBatch::CZOrderBatch(CZOrderedViewManager* givenManager) : manager(givenManager) {
    givenManager->Z_BeginBatch();
}

CZOrderBatch::~CZOrderBatch() {
    manager->Z_EndBatch();
}
