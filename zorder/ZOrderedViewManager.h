// The parent of a set of overlapping CZOrderedView siblings. It holds the two ends of their
// z-order list and carries out every change to their stacking, geometry and visibility so
// that each child draws only where no visible sibling above it lies: after a change it
// re-clips exactly the children the change can affect and invalidates what must repaint.
// Rectangles and regions passed between the Z_ operations are in screen coordinates.
// A run of operations that rearranges many children at once (an arrangement, a batch of
// adds) can be bracketed as a batch, which re-clips once at its end instead of after each.
#pragma once

#include <vector>

#include "Region.h"
#include "View.h"
#include "ZOrderedView.h"

class CZOrderedViewManager : public BView {
public:
    CZOrderedViewManager(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

    // On the first call only, activation or deactivation: recomputes all clipping and
    // repaints everything.
    void WindowActivated(bool active) override;
    // Scrolled by whole pixels the children keep their clips; by a fraction, the edges that
    // lie between pixels cross into other pixels than the rest, so every clip is made anew.
    void ScrollTo(BPoint where) override;
    using BView::ScrollTo;

    // Appends `view` (not null, not yet a child) as a child and brings it to the front.
    virtual void Z_AddChild(CZOrderedView* view);
    // Hides `view` if needed, takes it out of the list and of the view tree; the caller owns
    // it afterwards. It stays hidden.
    virtual void Z_RemoveView(CZOrderedView* view);
    virtual void Z_BringToFront(CZOrderedView* view);
    virtual void Z_SendToBack(CZOrderedView* view);
    // Recomputes from scratch the clipping of `view` and of every view below it.
    virtual void Z_RecalcClipping(CZOrderedView* view);
    // Re-clips where `view` lies; to be called after its Show() or Hide().
    virtual void Z_UpdateClipping(CZOrderedView* view);
    // Invalidates the part of `region` (or all) of `view` and of each of its descendants.
    virtual void Z_InvalidateChildren(BView* view, BRegion& region);
    virtual void Z_InvalidateChildren(BView* view);
    // The repair after `view` moved, was resized or changed visibility from `oldRect` to
    // `newRect`: re-clips the views from it down that meet the change, and invalidates both
    // rectangles in them when `view` redraws below (its RedrawBelow) or `forceRedraw` is set
    // (kForceRedraw rather than kRedrawAsViewAsks).
    static constexpr bool kForceRedraw = true;
    static constexpr bool kRedrawAsViewAsks = false;
    virtual void Z_ViewPositionChanged(CZOrderedView* view, BRect oldRect, BRect newRect,
                                       bool forceRedraw);
    virtual void Z_ResizeViewTo(CZOrderedView* view, float width, float height);
    // `where` is the new left-top corner of `view`'s frame in this view's coordinates.
    virtual void Z_MoveViewTo(CZOrderedView* view, BPoint where);
    // Refreshes the children's cached screen rectangles when this view has moved on screen
    // since the last refresh.
    virtual void Z_UpdateCachedRects();

    // Walks from `start` (the front, with the full area put into `region`, when null) toward
    // the back, excluding from `region` each visible view met (only those meeting `*limit`
    // when a limit is given), until it reaches `view`, which it clips with `region`. Returns
    // `view`, or null when the walk did not meet it; passing the result as the next `start`
    // with the same region continues the walk.
    CZOrderedView* Z_ReclipFromAbove(CZOrderedView* view, CZOrderedView* start, BRegion& region,
                                     BRect* limit);

    // Between these two the Z_ operations relink, move, resize and invalidate as they always
    // do, but re-clip nothing; the outermost Z_EndBatch then re-clips, in one walk from the
    // front with one region, every child that the batch's changes meet, and calls
    // Z_BatchEnded. Once the batch has ended, every child's clip and every invalidated area
    // are those the same operations would have left one by one. Batches nest; an unmatched
    // Z_EndBatch does nothing. A batch must end before the window's next update pass, which
    // would otherwise draw with the clipping of before the batch.
    void Z_BeginBatch();
    void Z_EndBatch();
    bool Z_InBatch() const;

protected:
    // Called at the end of the outermost batch, after the re-clipping, so that a derived
    // class can run once what it deferred during the batch. Does nothing here.
    virtual void Z_BatchEnded();

    CZOrderedView* topView;     // frontmost; null when the list is empty
    CZOrderedView* bottomView;  // backmost; null when the list is empty
    bool firstActivation;       // true until the first WindowActivated
    // Where this view's local origin was on screen at the last refresh of the cached
    // rectangles; the odd start value makes the first refresh in a window rebuild them.
    BPoint lastScreenOrigin;

private:
    // The square in which children can lie, in screen coordinates.
    BRect FullArea() const;
    void RefreshScreenRects();
    // `changed` grown by each view from `view` down that meets it; those views are appended
    // to `affected`, front to back, when it is given.
    BRect LimitOfChange(CZOrderedView* view, BRect changed,
                        std::vector<CZOrderedView*>* affected) const;

    // Re-clips the views in list order with one region.
    void ReclipEach(const std::vector<CZOrderedView*>& views, BRect& limit);
    // Re-clips, front to back, every view that meets `changed`.
    void ReclipMeeting(BRect changed);
    // Clips `view` with the part of `region` (screen coordinates) around it.
    static void ApplyNearPart(CZOrderedView* view, bool hidden, BRegion& region);
    // Records a change whose re-clipping waits for the end of the batch.
    void DeferReclip(BRect changed);
    void ReclipDeferred();
    // With KIT_CHECKS, checks the z-order list now or, in a batch, at its end.
    void CheckLinks();

    int32 batchDepth = 0;
    // The union of the changes of the open batch, in this view's coordinates; invalid when
    // none waits.
    BRect deferredChange;
    bool recalcDeferred = false;  // a recomputation from scratch waits for the batch's end
    bool linksCheckDeferred = false;
};

// Holds a batch of `manager` open for a scope, so that it ends on every way out.
class CZOrderBatch {
public:
    explicit CZOrderBatch(CZOrderedViewManager* manager);
    ~CZOrderBatch();
    CZOrderBatch(const CZOrderBatch&) = delete;
    CZOrderBatch& operator=(const CZOrderBatch&) = delete;

private:
    CZOrderedViewManager* manager;
};
