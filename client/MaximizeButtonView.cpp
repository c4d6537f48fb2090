/*
 * Draws a bevelled button face and follows the mouse on it, leaving the glyph to the decoration.
 * MaximizeButtonRect serves both drawing and hit-testing, so the glyph reacts exactly where it is
 * drawn. A press on the glyph starts tracking, moves then switch the pressed look, and the release
 * ends both. The pressed state lives in the decoration and the activation state in the view, whose
 * Draw hands over colour and position before the glyph is drawn.
 */
#include "MaximizeButtonView.h"

#include "DecorationFactory.h"

namespace {

constexpr rgb_color kLight = {239, 239, 239, 255};
constexpr rgb_color kMedium = {184, 184, 184, 255};
constexpr rgb_color kDark = {152, 152, 152, 255};

}  // namespace

CMaximizeButtonView::CMaximizeButtonView(BRect frame, const char* name, BMessage* message,
                                         uint32 resizingMode, uint32 flags)
    : BControl(frame, name, name, message, resizingMode, flags),
      decoration(DecorationFactory()->CreateMaximizeButton(this)),
      tracking(false),
      windowActive(true) {}

CMaximizeButtonView::~CMaximizeButtonView() = default;

void CMaximizeButtonView::AttachedToWindow() {
    SetViewColor(CColor::Transparent);
}

CColor CMaximizeButtonView::BackgroundColor() {
    return windowActive ? CColor::BeTitleBarYellow : CColor::BeBackgroundGray;
}

BRect CMaximizeButtonView::MaximizeButtonRect() {
    const float width = decoration->Width();
    const float height = decoration->Height();
    const BRect bounds = Bounds();
    // With bounds 19 wide and a glyph 9 wide, left is (19 - 9) * 0.5 + 1 = 6 and right is 15.
    const float left = (bounds.Width() - width) * 0.5f + 1;
    const float top = (bounds.Height() - height) * 0.5f - 1;
    return BRect(left, top, left + width, top + height);
}

void CMaximizeButtonView::Draw(BRect) {
    const BRect bounds = Bounds();
    // BRect's Width is right minus left, so w and h are the coordinates of the last column and
    // row: 19 for a view 20 pixels wide.
    const float w = bounds.Width();
    const float h = bounds.Height();
    const CColor background = BackgroundColor();
    SetHighColor(background);
    FillRect(bounds, B_SOLID_HIGH);

    // The count must cover the AddLine calls that follow; a further line needs a larger one.
    BeginLineArray(5);
    AddLine(BPoint(1, 0), BPoint(1, h - 1), kLight);
    AddLine(BPoint(1, 0), BPoint(w, 0), kLight);
    AddLine(BPoint(2, h - 1), BPoint(w, h - 1), kMedium);
    AddLine(BPoint(0, h), BPoint(w, h), kDark);
    AddLine(BPoint(0, 0), BPoint(0, h - 1), kMedium);
    EndLineArray();

    decoration->SetBackgroundColor(background);
    decoration->SetPosition(MaximizeButtonRect().LeftTop());
    decoration->Draw();
}

void CMaximizeButtonView::MouseDown(BPoint where) {
    if (!MaximizeButtonRect().Contains(where))
        return;
    decoration->SetPressed(true);
    // The mask lasts until the buttons are released, so the release arrives even from outside the
    // view; without it tracking and the pressed look could stay on.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    tracking = true;
}

void CMaximizeButtonView::MouseMoved(BPoint where, uint32, const BMessage*) {
    if (tracking)
        decoration->SetPressed(MaximizeButtonRect().Contains(where));
}

void CMaximizeButtonView::MouseUp(BPoint where) {
    if (MaximizeButtonRect().Contains(where))
        Invoke();
    decoration->SetPressed(false);
    tracking = false;
}

void CMaximizeButtonView::WindowActivated(bool active) {
    if (active == windowActive)
        return;
    windowActive = active;
    Invalidate();
}
