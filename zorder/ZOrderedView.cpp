#include "ZOrderedView.h"

#include "GraphicsDefs.h"

CZOrderedView::CZOrderedView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags),
      screenRect(0, 0, -1, -1),
      aboveView(nullptr),
      belowView(nullptr) {}

CZOrderedView::~CZOrderedView() {
    RemoveFromZOrder();
}

void CZOrderedView::AttachedToWindow() {
    BView::AttachedToWindow();
    // The view paints its whole area itself, inside its clipping region; an erased background
    // would show through where a sibling above has not drawn yet.
    SetViewColor(B_TRANSPARENT_COLOR);
    UpdateScreenRect();
}

void CZOrderedView::FrameMoved(BPoint where) {
    BView::FrameMoved(where);
    UpdateScreenRect();
}

void CZOrderedView::FrameResized(float width, float height) {
    BView::FrameResized(width, height);
    UpdateScreenRect();
}

void CZOrderedView::UpdateScreenRect() {
    if (Window() != nullptr && !IsHidden())
        screenRect = ConvertToScreen(Bounds());
}

void CZOrderedView::ObscuredRegion(const BView* view, bool screenCoordinates,
                                   BRegion& region) const {
    if (view == nullptr)
        view = this;
    BRect bounds = view->Bounds();
    if (screenCoordinates)
        view->ConvertToScreen(&bounds);
    for (const CZOrderedView* above = aboveView; above != nullptr; above = above->aboveView) {
        if (above->IsHidden())
            continue;
        BRect cover = above->screenRect;
        if (!screenCoordinates)
            view->ConvertFromScreen(&cover);
        if (bounds.Intersects(cover))
            region.Include(bounds & cover);
    }
}

void CZOrderedView::ClippingRegion(const BView* view, BRegion& region) const {
    if (view == nullptr)
        view = this;
    BRegion obscured;
    ObscuredRegion(view, kLocalCoordinates, obscured);
    region.Include(view->Bounds());
    region.Exclude(obscured);
}

void CZOrderedView::ApplyClippingRegion(BView* view, BRegion& region) {
    // The origin is converted rather than read from screenRect: the cached rectangle is stale
    // while the view is hidden, and its corner is not the origin once the view is scrolled.
    if (view == nullptr)
        view = this;
    // Shifted there and back instead of copied: the view copies the constraint anyway. The
    // kit moves the region by the pixel the view's origin lies in, as it draws the view.
    view->ConvertFromScreen(&region);
    view->ConstrainClippingRegion(&region);
    view->ConvertToScreen(&region);
    // A constraint binds one view only, so each descendant gets the same screen region.
    for (int32 i = 0; i < view->CountChildren(); i++)
        ApplyClippingRegion(view->ChildAt(i), region);
}

void CZOrderedView::SetAboveView(CZOrderedView* view) {
    aboveView = view;
}

void CZOrderedView::SetBelowView(CZOrderedView* view) {
    belowView = view;
}

bool CZOrderedView::RedrawBelow() {
    return false;
}

void CZOrderedView::RemoveFromZOrder() {
    if (aboveView != nullptr)
        aboveView->SetBelowView(belowView);
    if (belowView != nullptr)
        belowView->SetAboveView(aboveView);
    aboveView = nullptr;
    belowView = nullptr;
}
