/*
 * Wraps a target view in a border and optional scroll bars, and scrolls by keys that reach it. The
 * constructor computes the outer frame from the target, moves the target inside, adds the bars and
 * then tells the target. The pointers to the target and bars may be null, and RemoveChild clears
 * them when a child leaves, so the other methods test them before use. Border changes shift the
 * children by the difference in width, and ScrollByKey drives whichever bar KeyBar picks.
 */
#include "ScrollView.h"

#include "InterfaceDefs.h"
#include "Message.h"
#include "Window.h"

namespace {

constexpr float kDefaultRange = 1000;

// A missing bar leaves min and max at 0, and a hidden bar or an empty range counts as unable to
// scroll.
bool CanScroll(const BScrollBar* bar) {
    float min = 0, max = 0;
    if (bar != nullptr)
        bar->GetRange(&min, &max);
    return bar != nullptr && !bar->IsHidden() && max > min;
}

// The modifiers of the key being dispatched; a call from outside a dispatch has none.
uint32 KeyModifiers(const BWindow* window) {
    const BMessage* key = window != nullptr ? window->CurrentMessage() : nullptr;
    return key != nullptr ? uint32(key->GetInt32("modifiers", 0)) : 0;
}

}  // namespace

// The frame is worked out in the initializer, while the target still has its old frame; the move
// to the inset comes later. Full updates on resize are needed because the border is drawn along
// the edges, which shift with the size.
BScrollView::BScrollView(const char* name, BView* target, uint32 resizingMode, uint32 flags,
                         bool horizontal, bool vertical, border_style givenBorder)
    : BView(FrameAround(target, horizontal, vertical, givenBorder), name, resizingMode,
            flags | B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      targetView(target),
      border(givenBorder) {
    if (targetView != nullptr) {
        targetView->RemoveSelf();
        float inset = BorderWidth(border);
        targetView->MoveTo(inset, inset);
        AddChild(targetView);
    }
    AddBars(horizontal, vertical);
    // Called last, so that the target can already find its bars through ScrollBar.
    if (targetView != nullptr)
        targetView->TargetedByScrollView(this);
}

float BScrollView::BorderWidth(border_style border) {
    switch (border) {
        case B_PLAIN_BORDER:
            return 1;
        case B_FANCY_BORDER:
            return 2;
        case B_NO_BORDER:
            break;
    }
    return 0;
}

BRect BScrollView::FrameAround(const BView* target, bool horizontal, bool vertical,
                               border_style border) {
    BRect frame = target != nullptr ? target->Frame() : BRect(0, 0, 0, 0);
    float inset = BorderWidth(border);
    // A negative inset grows the frame. A target at (10, 10)-(109, 59) with a fancy border gives
    // (8, 8)-(111, 61) before room for the bars is added.
    frame.InsetBy(-inset, -inset);
    if (vertical)
        frame.right += B_V_SCROLL_BAR_WIDTH;
    if (horizontal)
        frame.bottom += B_H_SCROLL_BAR_HEIGHT;
    return frame;
}

void BScrollView::AddBars(bool horizontal, bool vertical) {
    BRect inner = Bounds().InsetByCopy(BorderWidth(border), BorderWidth(border));
    if (vertical) {
        // With both bars present, each stops short by the other's thickness, leaving the bottom
        // right corner free.
        BRect frame(inner.right - B_V_SCROLL_BAR_WIDTH, inner.top, inner.right,
                    inner.bottom - (horizontal ? B_H_SCROLL_BAR_HEIGHT : 0));
        verticalBar =
            new BScrollBar(frame, "vertical scroll bar", targetView, 0, kDefaultRange, B_VERTICAL);
        AddChild(verticalBar);
    }
    if (horizontal) {
        BRect frame(inner.left, inner.bottom - B_H_SCROLL_BAR_HEIGHT,
                    inner.right - (vertical ? B_V_SCROLL_BAR_WIDTH : 0), inner.bottom);
        horizontalBar = new BScrollBar(frame, "horizontal scroll bar", targetView, 0, kDefaultRange,
                                       B_HORIZONTAL);
        AddChild(horizontalBar);
    }
}

BScrollBar* BScrollView::ScrollBar(orientation direction) const {
    return direction == B_HORIZONTAL ? horizontalBar : verticalBar;
}

void BScrollView::SetBorder(border_style newBorder) {
    // Positive when the border gets thicker. From fancy to plain it is 1 - 2 = -1: the target
    // moves up and left by 1 and grows by 2 both ways, which keeps it centred within the unchanged
    // frame.
    float delta = BorderWidth(newBorder) - BorderWidth(border);
    border = newBorder;
    if (targetView != nullptr) {
        targetView->MoveBy(delta, delta);
        targetView->ResizeBy(-2 * delta, -2 * delta);
    }
    if (verticalBar != nullptr) {
        // The vertical bar hugs the right edge, so it moves against delta horizontally and with it
        // vertically; only its length changes. The horizontal bar mirrors this.
        verticalBar->MoveBy(-delta, delta);
        verticalBar->ResizeBy(0, -2 * delta);
    }
    if (horizontalBar != nullptr) {
        horizontalBar->MoveBy(delta, -delta);
        horizontalBar->ResizeBy(-2 * delta, 0);
    }
    Invalidate();
}

bool BScrollView::RemoveChild(BView* child) {
    // Pointers are dropped before the base class acts, so none refers to a child that has been
    // taken out.
    if (child == targetView)
        targetView = nullptr;
    if (child == horizontalBar)
        horizontalBar = nullptr;
    if (child == verticalBar)
        verticalBar = nullptr;
    return BView::RemoveChild(child);
}

void BScrollView::KeyDown(const char* bytes, int32 numBytes) {
    if (numBytes == 1 && ScrollByKey(uint8(bytes[0])))
        return;
    BView::KeyDown(bytes, numBytes);
}

bool BScrollView::ScrollByKey(uint8 key) {
    // Shift is not in this mask, so a shifted key still scrolls.
    if (KeyModifiers(Window()) & (B_COMMAND_KEY | B_CONTROL_KEY | B_OPTION_KEY))
        return false;
    BScrollBar* bar = KeyBar();
    if (bar == nullptr)
        return false;
    float min = 0, max = 0, smallStep = 0, bigStep = 0;
    bar->GetRange(&min, &max);
    bar->GetSteps(&smallStep, &bigStep);
    switch (key) {
        case B_PAGE_UP:
            // Returns true even if the value is already at the end, so the key is used up here and
            // does not reach the parent.
            bar->SetValue(bar->Value() - bigStep);
            return true;
        case B_PAGE_DOWN:
            bar->SetValue(bar->Value() + bigStep);
            return true;
        case B_HOME:
            bar->SetValue(min);
            return true;
        case B_END:
            bar->SetValue(max);
            return true;
        default:
            return false;
    }
}

BScrollBar* BScrollView::KeyBar() const {
    if (CanScroll(verticalBar))
        return verticalBar;
    return CanScroll(horizontalBar) ? horizontalBar : nullptr;
}

void BScrollView::Draw(BRect) {
    rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    BRect edge = Bounds();
    switch (border) {
        case B_PLAIN_BORDER:
            SetHighColor(tint_color(panel, B_DARKEN_2_TINT));
            // The plain border is a single ring, matching its width of 1; the fancy one below
            // draws two rings for its width of 2.
            StrokeRect(edge);
            break;
        case B_FANCY_BORDER:
            // Two sunken rings: the content lies below the panel.
            DrawBevel(edge, tint_color(panel, B_DARKEN_1_TINT),
                      tint_color(panel, B_LIGHTEN_MAX_TINT));
            // The inner ring's lower right takes the panel colour, so only its upper left shows as
            // a shadow.
            DrawBevel(edge.InsetByCopy(1, 1), tint_color(panel, B_DARKEN_3_TINT), panel);
            break;
        case B_NO_BORDER:
            break;
    }
}

void BScrollView::DrawBevel(BRect rect, rgb_color topLeft, rgb_color bottomRight) {
    BeginLineArray(4);
    AddLine(rect.LeftBottom(), rect.LeftTop(), topLeft);
    AddLine(rect.LeftTop(), rect.RightTop(), topLeft);
    // Starting one pixel in leaves the top right and bottom left corners to the topLeft colour
    // instead of painting over them.
    AddLine(rect.RightTop() + BPoint(0, 1), rect.RightBottom(), bottomRight);
    AddLine(rect.LeftBottom() + BPoint(1, 0), rect.RightBottom(), bottomRight);
    EndLineArray();
}
