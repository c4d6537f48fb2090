// A view's frame and bounds, how it follows its parent's resizing, scrolling, and the
// conversions between its coordinates and its parent's, the window's and the screen's.
#include "View.h"

#include <algorithm>

#include "ScrollBar.h"
#include "ViewLocation.h"
#include "Window.h"

// The top left corner is the scroll position, not (0, 0): a frame of (10, 10, 109, 59) scrolled to
// (0, 30) has bounds (0, 30, 99, 79).
BRect BView::Bounds() const {
    return BRect(scroll.x, scroll.y, scroll.x + frameRect.Width(), scroll.y + frameRect.Height());
}

void BView::SetFrame(BRect frame, Repaint repaint) {
    // A view's visible area is one rectangle, so the repaint is worked out on rectangles.
    bool shown = ownerWindow != nullptr && IsVisibleInTree();
    // Must be read before frameRect changes, as it is the area the view is about to leave.
    BRect before = shown ? VisibleRectInWindow() : BRect();
    frameRect = frame;
    // The parent keeps its own copy of this frame for its walks over the children, so the copy is
    // renewed with every change of frameRect, window or not.
    UpdateFrameInParent();
    if (ownerWindow == nullptr)
        return;
    // Locations and clips are kept per layout generation, so the window has to hear of the new
    // frame before they are used again.
    ownerWindow->LayoutChanged();
    if (!shown)
        return;
    // The area left and the area covered; a view that keeps its content on a resize only
    // needs the part that changed hands.
    BRect after = VisibleRectInWindow();
    BRegion changed(before);
    changed.Include(after);
    // Growing from columns 0 to 99 to columns 0 to 119 leaves 100 to 119 to repaint; shrinking
    // back leaves the same strip, now uncovered, for whatever lies behind.
    if (repaint == Repaint::ChangedPartOnly)
        changed.Exclude(before & after);
    ownerWindow->InvalidateInWindow(changed);
}

void BView::MoveTo(BPoint where) {
    if (where == frameRect.LeftTop())
        return;
    SetFrame(frameRect.OffsetToCopy(where), Repaint::Everything);
    if (flagBits & B_FRAME_EVENTS)
        FrameMoved(where);
}

void BView::MoveBy(float dx, float dy) {
    MoveTo(frameRect.LeftTop() + BPoint(dx, dy));
}

// Negative sizes become 0 before the differences are taken, so children follow the change really
// made: a width of 10 asked to become -5 gives dx = -10, not -15. Children are laid out before
// FrameResized is called, so that hook finds them in place.
void BView::ResizeTo(float width, float height) {
    width = std::max(width, 0.0f);
    height = std::max(height, 0.0f);
    float dx = width - frameRect.Width();
    float dy = height - frameRect.Height();
    if (dx == 0 && dy == 0)
        return;
    SetFrame(BRect(frameRect.left, frameRect.top, frameRect.left + width, frameRect.top + height),
             (flagBits & B_FULL_UPDATE_ON_RESIZE) ? Repaint::Everything : Repaint::ChangedPartOnly);
    ApplyResizingModeOfChildren(dx, dy);
    if (flagBits & B_FRAME_EVENTS)
        FrameResized(width, height);
}

void BView::ResizeBy(float dx, float dy) {
    ResizeTo(frameRect.Width() + dx, frameRect.Height() + dy);
}

namespace {

// The new left and right (or top and bottom) of a child edge pair when its parent grows by
// `delta` along that axis.
void Follow(uint32 mode, float delta, float& low, float& high) {
    // Moving both edges keeps the size, moving the high one stretches. With a delta of 10, a child
    // at 20 to 40 goes to 30 to 50 for right, 20 to 50 for both edges and 25 to 45 for centre.
    switch (mode) {
        case 0x2:  // right
            low += delta;
            high += delta;
            break;
        case 0x3:  // both edges
            high += delta;
            break;
        case 0x4:  // centre
            low += delta / 2;
            high += delta / 2;
            break;
        default:  // left, or none
            break;
    }
}

}  // namespace

// Children follow by the change in the parent's size, starting from their present frames, so this
// must run once per resize. Each child's ResizeTo passes its own change on to its children in
// turn.
void BView::ApplyResizingModeOfChildren(float dx, float dy) {
    // Walks by index and reads the size again each time, because the frame hooks called from
    // MoveTo and ResizeTo may change the list, which would invalidate an iterator.
    for (size_t i = 0; i < children.size(); i++) {
        BView* child = children[i];
        BRect frame = child->frameRect;
        // The low four bits hold the horizontal mode and the next four the vertical one: 0x32
        // follows the right edge and stretches in height.
        Follow(child->followMode & 0x0f, dx, frame.left, frame.right);
        Follow((child->followMode >> 4) & 0x0f, dy, frame.top, frame.bottom);
        if (frame.LeftTop() != child->frameRect.LeftTop())
            child->MoveTo(frame.LeftTop());
        // ResizeTo keeps the top left corner that MoveTo has just set, and returns at once if the
        // size is the same.
        child->ResizeTo(frame.Width(), frame.Height());
    }
}

// Answers the present size; either pointer may be null when that measure is not wanted.
void BView::GetPreferredSize(float* width, float* height) {
    if (width != nullptr)
        *width = frameRect.Width();
    if (height != nullptr)
        *height = frameRect.Height();
}

void BView::ResizeToPreferred() {
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    ResizeTo(width, height);
}

void BView::ScrollTo(BPoint where) {
    // Returning on an unchanged position also ends the exchange if a scroll bar answers by
    // scrolling its target to the same place.
    if (where == scroll)
        return;
    scroll = where;
    if (ownerWindow != nullptr) {
        // Scrolling shifts the origin that the children's places are worked out from, so their
        // kept locations and clips are out of date as well, though no frame has changed.
        ownerWindow->LayoutChanged();
        Invalidate();
    }
    if (horizontalScrollBar != nullptr)
        horizontalScrollBar->TargetScrolledTo(where.x);
    if (verticalScrollBar != nullptr)
        verticalScrollBar->TargetScrolledTo(where.y);
}

void BView::ScrollBy(float dx, float dy) {
    ScrollTo(scroll + BPoint(dx, dy));
}

BScrollBar* BView::ScrollBar(orientation direction) const {
    return direction == B_HORIZONTAL ? horizontalScrollBar : verticalScrollBar;
}

// Returns a reference to the pointer itself, so the caller can set or clear the view's scroll bar
// for that direction.
BScrollBar*& BView::ScrollBarSlot(orientation direction) {
    return direction == B_HORIZONTAL ? horizontalScrollBar : verticalScrollBar;
}

BPoint BView::ConvertToParent(BPoint point) const {
    // The scroll position is taken off before the frame's corner is added: at a scroll of 30 and a
    // frame top of 10, y = 35 lies at 15 in the parent.
    return point - scroll + frameRect.LeftTop();
}

BRect BView::ConvertToParent(BRect rect) const {
    return rect.OffsetByCopy(frameRect.LeftTop() - scroll);
}

BPoint BView::ConvertFromParent(BPoint point) const {
    return point - frameRect.LeftTop() + scroll;
}

BRect BView::ConvertFromParent(BRect rect) const {
    return rect.OffsetByCopy(scroll - frameRect.LeftTop());
}

const BView::Location& BView::UpdateLocation() const {
    // From the root down, as the update pass adds them up: both get the same floats.
    BPoint parentOrigin =
        parentView != nullptr ? parentView->CurrentLocation().inWindow : BPoint(0, 0);
    // The frame is offset first and the scroll taken off last, the same order as in
    // PlacementInWindow. Float sums depend on their order, so another one could put an edge on a
    // different pixel.
    BPoint inWindow = frameRect.OffsetByCopy(parentOrigin).LeftTop() - scroll;
    BPoint corner = ownerWindow != nullptr ? ownerWindow->Frame().LeftTop() : BPoint(0, 0);
    int32 pixels[4];
    pixel::OfEach({inWindow.x, inWindow.y, corner.x, corner.y}, pixels);
    // The entry is stamped with the layout generation it was worked out for. The screen position
    // adds the pixels of the view and of the window's corner, each made whole separately, so
    // regions on the screen and in the window differ by a whole-pixel shift.
    location = {ownerWindow != nullptr ? ownerWindow->LayoutGeneration() : 0,
                inWindow,
                {pixels[0], pixels[1]},
                {pixels[0] + pixels[2], pixels[1] + pixels[3]}};
    return location;
}

BPoint BView::OriginInWindow() const {
    return CurrentLocation().inWindow;
}

// Walks up to the root and comes back down, adding origins and cutting the visible part by each
// frame on the way. A parent visible from 0 to 99 leaves 80 to 99 of a child at 80 to 149. Hidden
// views are not considered; callers test that themselves.
BView::Placement BView::PlacementInWindow() const {
    if (parentView == nullptr)
        return {frameRect.LeftTop() - scroll, frameRect};
    Placement parent = parentView->PlacementInWindow();
    BRect frame = frameRect.OffsetByCopy(parent.origin);
    return {frame.LeftTop() - scroll, parent.visible & frame};
}

// The whole frame, not cut by the ancestors' frames, unlike the visible part from
// PlacementInWindow.
BRect BView::FrameInWindow() const {
    BPoint parentOrigin = parentView != nullptr ? parentView->OriginInWindow() : BPoint(0, 0);
    return frameRect.OffsetByCopy(parentOrigin);
}

BPoint BView::ConvertToWindow(BPoint point) const {
    return point + OriginInWindow();
}

BRect BView::ConvertToWindow(BRect rect) const {
    return rect.OffsetByCopy(OriginInWindow());
}

BPoint BView::ConvertFromWindow(BPoint point) const {
    return point - OriginInWindow();
}

BRect BView::ConvertFromWindow(BRect rect) const {
    return rect.OffsetByCopy(-OriginInWindow());
}

// `direction` is 1 to go to the window or screen and -1 to come back. Both ways use the same
// whole-pixel offset, so a region returns exactly to where it was.
void BView::MoveRegion(BRegion* region, const Pixel& by, int32 direction) {
    if (region != nullptr)
        region->OffsetBy(direction * by.x, direction * by.y);
}

void BView::ConvertToWindow(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelInWindow, 1);
}

void BView::ConvertFromWindow(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelInWindow, -1);
}

// Without a window, the result stays in the coordinates of the topmost view's parent.
BPoint BView::ConvertToScreen(BPoint point) const {
    point = ConvertToWindow(point);
    return ownerWindow ? ownerWindow->ConvertToScreen(point) : point;
}

void BView::ConvertToScreen(BPoint* point) const {
    *point = ConvertToScreen(*point);
}

BRect BView::ConvertToScreen(BRect rect) const {
    // Views are shifted but never scaled, so where (0, 0) lands gives the offset for any
    // rectangle, and its negative the way back.
    return rect.OffsetByCopy(ConvertToScreen(BPoint(0, 0)));
}

void BView::ConvertToScreen(BRect* rect) const {
    *rect = ConvertToScreen(*rect);
}

BPoint BView::ConvertFromScreen(BPoint point) const {
    return point - ConvertToScreen(BPoint(0, 0));
}

void BView::ConvertFromScreen(BPoint* point) const {
    *point = ConvertFromScreen(*point);
}

BRect BView::ConvertFromScreen(BRect rect) const {
    return rect.OffsetByCopy(-ConvertToScreen(BPoint(0, 0)));
}

void BView::ConvertFromScreen(BRect* rect) const {
    *rect = ConvertFromScreen(*rect);
}

void BView::ConvertToScreen(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelOnScreen, 1);
}

void BView::ConvertFromScreen(BRegion* region) const {
    MoveRegion(region, CurrentLocation().pixelOnScreen, -1);
}
