// Moving and resizing frames, the data rectangle and the scroll bars of CMDIClientView.
#include <algorithm>

#include "MDIClientView.h"
#include "MDIMouseAction.h"
#include "MDITitleMouseAction.h"
#include "MDITitleView.h"
#include "MDIView.h"
#include "Pixel.h"
#include "ScrollBar.h"
#include "TitleView.h"
#include "Window.h"

namespace {

bool IsHorizontal(orientation direction) {
    return direction == B_HORIZONTAL;
}

// An arrow scrolls this far; a page keeps this much of the last one in view.
constexpr float kScrollStep = 20;

// A page of `pixels` shown pixels, never so small that it stands still or goes back.
float PageStep(float pixels) {
    return std::max(pixels - kScrollStep, 1.0f);
}

// Whether `whole` covers pixels beyond those of `bounds` along `direction`. Frames placed by
// float arithmetic end a hair past the last visible pixel, in that same pixel, and need no
// bar for it.
bool ReachesPastBounds(const BRect& whole, const BRect& bounds, orientation direction) {
    if (IsHorizontal(direction))
        return pixel::Of(whole.left) < pixel::Of(bounds.left) ||
               pixel::Of(whole.right) > pixel::Of(bounds.right);
    return pixel::Of(whole.top) < pixel::Of(bounds.top) ||
           pixel::Of(whole.bottom) > pixel::Of(bounds.bottom);
}

}  // namespace

float CMDIClientView::TitleHeight(const CMDIView* frame) {
    CTitleView* title = frame->TitleView();
    return title != nullptr ? title->Bounds().Height() : 0;
}

void CMDIClientView::MoveViewTo(CZOrderedView* view, BPoint where) {
    if (auto* frame = dynamic_cast<CMDIView*>(view)) {
        if (CTitleView* title = frame->TitleView())
            Z_MoveViewTo(title, BPoint(where.x, where.y - TitleHeight(frame)));
    }
    Z_MoveViewTo(view, where);
}

void CMDIClientView::ResizeViewTo(CZOrderedView* view, float width, float height) {
    if (auto* frame = dynamic_cast<CMDIView*>(view)) {
        if (MDIFlagsOf(frame) & MDI_NOT_RESIZABLE)
            return;
        float minWidth, maxWidth, minHeight, maxHeight;
        frame->GetSizeLimits(&minWidth, &maxWidth, &minHeight, &maxHeight);
        // The maximum first, so that a minimum above the maximum wins.
        width = std::max(std::min(width, maxWidth), minWidth);
        height = std::max(std::min(height, maxHeight), minHeight);
    }
    Z_ResizeViewTo(view, width, height);
}

// During a drag the data rectangle, which walks every child, is left alone; it follows once.
// The start is kept so that the drag can be cancelled.
void CMDIClientView::BeginViewMove(CMDIView* view) {
    if (view != nullptr)
        dragStart = DragStart{view, view->Frame(), false};
}

void CMDIClientView::EndViewMove(CMDIView*) {
    dragStart.reset();
    UpdateDataRect(kUpdateScrollBars);
}

void CMDIClientView::BeginViewResize(CMDIView* view) {
    if (view != nullptr)
        dragStart = DragStart{view, view->Frame(), true};
}

void CMDIClientView::EndViewResize(CMDIView*) {
    dragStart.reset();
    UpdateDataRect(kUpdateScrollBars);
}

bool CMDIClientView::CancelDrag() {
    if (!dragStart)
        return false;
    DragStart start = *dragStart;
    dragStart.reset();
    // A frame closed during the drag leaves a pointer that must not be followed.
    if (!HasFrame(start.frame))
        return false;
    StopDragActions(start.frame);
    MoveViewTo(start.frame, start.frameRect.LeftTop());
    // Exactly the size it had, even if its limits changed since.
    if (start.resizing) {
        Z_ResizeViewTo(start.frame, start.frameRect.Width(), start.frameRect.Height());
        EndViewResize(start.frame);
    } else {
        EndViewMove(start.frame);
    }
    return true;
}

bool CMDIClientView::HasFrame(const CMDIView* frame) const {
    for (CMDIView* own = GetNextMDIView(nullptr); own != nullptr; own = GetNextMDIView(own)) {
        if (own == frame)
            return true;
    }
    return false;
}

void CMDIClientView::StopDragActions(CMDIView* frame) {
    frame->MouseAction()->StopTracking();
    if (auto* title = dynamic_cast<CMDITitleView*>(frame->TitleView()))
        title->MouseAction()->StopTracking();
}

void CMDIClientView::UpdateDataRect(bool updateScrollBars) {
    if (Z_InBatch()) {
        dataRectDeferred = true;
        scrollBarsDeferred = scrollBarsDeferred || updateScrollBars;
        return;
    }
    // Children's frames are in this view's scrolled coordinates already, so the union needs
    // no correction by the bars' values. A child counts unless it is hidden itself: while a
    // frame is maximized this view is hidden with all its children, and the frames it will
    // show again on restoring must still be in the rectangle.
    dataRect = BRect(0, 0, -16, -16);
    for (CZOrderedView* child = topView; child != nullptr; child = child->belowView) {
        if (!child->IsHidden(this))
            dataRect = dataRect | child->Frame();
    }
    if (updateScrollBars)
        UpdateScrollBars();
}

void CMDIClientView::Z_BatchEnded() {
    if (windowTitleDeferred) {
        windowTitleDeferred = false;
        UpdateWindowTitle();
    }
    if (!dataRectDeferred)
        return;
    bool updateScrollBars = scrollBarsDeferred;
    dataRectDeferred = scrollBarsDeferred = false;
    UpdateDataRect(updateScrollBars);
}

void CMDIClientView::UpdateScrollBars() {
    // Showing or hiding one bar changes the room the other one measures, so the bars are fitted
    // again until neither changes; a bar can only appear when the other takes room and only
    // go when the other gives it back, so this settles within a few rounds.
    constexpr int kMostRounds = 3;
    for (int round = 0; round < kMostRounds; round++) {
        bool changed = FitScrollBar(B_HORIZONTAL);
        if (FitScrollBar(B_VERTICAL))
            changed = true;
        if (!changed)
            break;
    }
}

bool CMDIClientView::FitScrollBar(orientation direction) {
    BScrollBar* bar = ScrollBar(direction);
    if (bar == nullptr)
        return false;
    bool horizontal = IsHorizontal(direction);
    bool wasHidden = bar->IsHidden();
    BRect bounds = Bounds();
    BRect whole = dataRect | bounds | BRect(0, 0, bounds.Width(), bounds.Height());
    float visible = horizontal ? bounds.Width() : bounds.Height();
    float extent = horizontal ? whole.Width() : whole.Height();
    float start = horizontal ? whole.left : whole.top;
    float extra = extent - visible;
    bar->SetSteps(kScrollStep, PageStep(visible + 1));
    if (ReachesPastBounds(whole, bounds, direction)) {
        // Read before the range changes, written back limited to the new range.
        float value = bar->Value();
        bar->SetRange(start, start + extra);
        bar->SetProportion(visible / extent);
        bar->SetValue(std::clamp(value, start, start + extra));
        ShowScrollBar(horizontal);
    } else {
        bar->SetRange(0, 0);
        HideScrollBar(horizontal);
    }
    return bar->IsHidden() != wasHidden;
}

float CMDIClientView::BarThickness(orientation direction) const {
    BScrollBar* bar = ScrollBar(direction);
    if (bar == nullptr)
        return 0;
    return IsHorizontal(direction) ? bar->Bounds().Height() : bar->Bounds().Width();
}

void CMDIClientView::ShowScrollBar(bool horizontal) {
    if (Window() != nullptr && Window()->IsHidden())
        return;
    BScrollBar* bar = ScrollBar(horizontal ? B_HORIZONTAL : B_VERTICAL);
    if (bar == nullptr || !bar->IsHidden() || IsHidden())
        return;
    bar->Show();
    BRect bounds = Bounds();
    if (horizontal)
        ResizeTo(bounds.Width(), bounds.Height() - BarThickness(B_HORIZONTAL));
    else
        ResizeTo(bounds.Width() - BarThickness(B_VERTICAL), bounds.Height());
}

void CMDIClientView::HideScrollBar(bool horizontal) {
    if (Window() != nullptr && Window()->IsHidden())
        return;
    BScrollBar* bar = ScrollBar(horizontal ? B_HORIZONTAL : B_VERTICAL);
    if (bar == nullptr || bar->IsHidden())
        return;
    bar->Hide();
    BRect bounds = Bounds();
    if (horizontal)
        ResizeTo(bounds.Width(), bounds.Height() + BarThickness(B_HORIZONTAL));
    else
        ResizeTo(bounds.Width() + BarThickness(B_VERTICAL), bounds.Height());
}

void CMDIClientView::FrameResized(float, float) {
    uint32 flags = Flags();
    SetFlags(flags & ~B_FRAME_EVENTS);
    UpdateScrollBars();
    SetFlags(flags);
}

void CMDIClientView::TargetedByScrollView(BScrollView* newScrollView) {
    scrollView = newScrollView;
}
