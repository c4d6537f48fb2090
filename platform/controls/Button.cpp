/*
 * Draws a push button and turns a click on it into an invocation. A press starts tracking, pointer
 * moves then switch the pressed look as the pointer leaves and returns, and a release over the
 * button invokes it. State changes only invalidate the view; Draw rebuilds it from the outer ring
 * inwards.
 */
#include "Button.h"

#include <algorithm>
#include <cmath>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags | B_WILL_DRAW) {}

void BButton::MakeDefault(bool givenIsDefault) {
    if (givenIsDefault == isDefault)
        return;
    isDefault = givenIsDefault;
    Invalidate();
}

void BButton::GetPreferredSize(float* width, float* height) {
    font_height metrics;
    GetFontHeight(&metrics);
    // A label 70.3 wide gives 71 + 24 = 95, unless kMinimumWidth is larger. Either pointer may be
    // null.
    if (width != nullptr)
        *width = std::max(kMinimumWidth, std::ceil(StringWidth(Label() ? Label() : "")) + 24);
    if (height != nullptr)
        *height = std::ceil(metrics.ascent + metrics.descent) + 10;
}

void BButton::Draw(BRect) {
    const BRect bounds = Bounds();
    // The outermost ring is the default button's mark; other buttons leave it to the panel.
    SetHighColor(isDefault ? tint_color(ViewColor(), B_DARKEN_4_TINT) : ViewColor());
    StrokeRect(bounds);
    const BRect face = bounds.InsetByCopy(1, 1);
    DrawFace(face);
    DrawLabel(face);
}

void BButton::DrawFace(BRect face) {
    const rgb_color panel = ViewColor();
    SetHighColor(tint_color(panel, B_DARKEN_4_TINT));
    StrokeRect(face);
    const BRect inner = face.InsetByCopy(1, 1);
    const rgb_color fill =
        pressed ? tint_color(panel, B_DARKEN_2_TINT) : tint_color(panel, B_LIGHTEN_1_TINT);
    SetHighColor(fill);
    FillRect(inner);
    // Raised: light above and left, shadow below and right; pressed the other way round.
    const rgb_color light = tint_color(panel, B_LIGHTEN_MAX_TINT);
    const rgb_color shadow = tint_color(panel, B_DARKEN_2_TINT);
    const rgb_color topLeft = pressed ? shadow : light;
    const rgb_color bottomRight = pressed ? light : shadow;
    BeginLineArray(4);
    AddLine(inner.LeftBottom(), inner.LeftTop(), topLeft);
    AddLine(inner.LeftTop(), inner.RightTop(), topLeft);
    // These two lines start one pixel in, so the top right and bottom left corners keep the
    // topLeft colour.
    AddLine(inner.RightTop() + BPoint(0, 1), inner.RightBottom(), bottomRight);
    AddLine(inner.LeftBottom() + BPoint(1, 0), inner.RightBottom(), bottomRight);
    EndLineArray();
}

void BButton::DrawLabel(BRect face) {
    const char* label = Label();
    if (label == nullptr)
        return;
    font_height metrics;
    GetFontHeight(&metrics);
    // Adding 0.5 before floor rounds to the nearest whole pixel: a face from 1 with width 80 and a
    // label 50 wide gives floor(16.5) = 16.
    const float x = std::floor(face.left + (face.Width() - StringWidth(label)) / 2 + 0.5f);
    const float y =
        std::floor((face.top + face.bottom + metrics.ascent - metrics.descent) / 2 + 0.5f);
    const rgb_color text = ui_color(B_CONTROL_TEXT_COLOR);
    SetHighColor(IsEnabled() ? text : tint_color(ViewColor(), B_DISABLED_LABEL_TINT));
    DrawString(label, BPoint(x, y));
}

void BButton::SetPressed(bool newPressed) {
    // MouseMoved calls this on every move while tracking, so an unchanged state must not cost a
    // redraw.
    if (newPressed == pressed)
        return;
    pressed = newPressed;
    Invalidate();
}

void BButton::MouseDown(BPoint) {
    if (!IsEnabled())
        return;
    // Keeps pointer events coming when the pointer is outside the view; otherwise a release there
    // would be missed and tracking would stay set.
    SetMouseEventMask(B_POINTER_EVENTS, B_NO_POINTER_HISTORY);
    tracking = true;
    SetPressed(true);
}

void BButton::MouseMoved(BPoint where, uint32, const BMessage*) {
    if (tracking)
        SetPressed(Bounds().Contains(where));
}

void BButton::MouseUp(BPoint where) {
    if (!tracking)
        return;
    tracking = false;
    SetPressed(false);
    // Checked again because the button may have been disabled since the press. Tracking and the
    // pressed look are already reset by the time Invoke runs.
    if (Bounds().Contains(where) && IsEnabled())
        Invoke();
}
