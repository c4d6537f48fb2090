// A view that takes part in a stacking order of its own among its siblings: one link of the
// doubly linked list its parent, a CZOrderedViewManager, keeps. It caches its bounds in screen
// coordinates so that siblings can be compared cheaply, and applies a clipping region given
// in screen coordinates to itself and all its descendants. The links own nothing.
#pragma once

#include "Region.h"
#include "View.h"

class CZOrderedView : public BView {
public:
    CZOrderedView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // Unlinks itself from its neighbours. It cannot reach the manager's front and back
    // references, so a view still in a living manager's list must be removed with
    // Z_RemoveView before it is destroyed.
    ~CZOrderedView() override;

    void AttachedToWindow() override;
    void FrameMoved(BPoint where) override;
    void FrameResized(float width, float height) override;

    // The part of `view` (this view when null) that no visible view above this one covers,
    // in the local coordinates of `view`.
    virtual void ClippingRegion(const BView* view, BRegion& region) const;
    // Adds to `region` the part of `view`'s bounds (this view when null) that the visible
    // views above this one cover, in screen (kScreenCoordinates) or in `view`'s local
    // coordinates (kLocalCoordinates).
    static constexpr bool kScreenCoordinates = true;
    static constexpr bool kLocalCoordinates = false;
    virtual void ObscuredRegion(const BView* view, bool screenCoordinates, BRegion& region) const;
    // Limits the drawing of `view` (this view when null) and of all its descendants to
    // `region`, given in screen coordinates and left unchanged.
    virtual void ApplyClippingRegion(BView* view, BRegion& region);
    virtual void SetAboveView(CZOrderedView* view);
    virtual void SetBelowView(CZOrderedView* view);
    // Whether the views below must repaint the area a move, resize or hide of this view
    // touched. False here.
    virtual bool RedrawBelow();
    // Joins the neighbours directly and clears both links.
    virtual void RemoveFromZOrder();

    // Refreshes screenRect, but only while the view is in a window and not hidden.
    void UpdateScreenRect();

    // Read and written directly by the manager and the classes derived from it.
    // The walks down a long z-order read these three from every view: aligned, they share
    // one cache line whatever the size of BView.
    alignas(64) BRect screenRect;  // (0, 0, -1, -1) until first refreshed; stale while hidden
    CZOrderedView* aboveView;      // nearer the front; null at the front or when unlinked
    CZOrderedView* belowView;      // nearer the back; null at the back or when unlinked
};
