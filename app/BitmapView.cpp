#include "BitmapView.h"

#include "Color.h"

namespace {

// 4 x 4 pixel checks: the usual sign that what shows through is the image's transparency.
constexpr pattern kChecks = {{0xf0, 0xf0, 0xf0, 0xf0, 0x0f, 0x0f, 0x0f, 0x0f}};

}  // namespace

CBitmapView::CBitmapView(BRect frame, BBitmap* bitmap)
    : BView(frame, "BitmapView", B_FOLLOW_ALL_SIDES, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE),
      bitmap(bitmap) {}

CBitmapView::~CBitmapView() = default;

// The bitmap covers the whole view, so the kit need not erase it first.
void CBitmapView::AttachedToWindow() {
    SetViewColor(CColor::Transparent);
}

void CBitmapView::Draw(BRect) {
    if (bitmap == nullptr)
        return;
    if (HasAlpha()) {
        // With a transparent view colour nothing is beneath the image's transparent parts
        // but whatever the buffer held before: give them a background of their own.
        DrawTransparencyBackground();
        SetDrawingMode(B_OP_ALPHA);
    } else {
        SetDrawingMode(B_OP_COPY);
    }
    DrawBitmap(bitmap.get(), Bounds());
}

bool CBitmapView::HasAlpha() const {
    return bitmap->ColorSpace() == B_RGBA32;
}

void CBitmapView::DrawTransparencyBackground() {
    const rgb_color panel = ui_color(B_PANEL_BACKGROUND_COLOR);
    SetDrawingMode(B_OP_COPY);
    SetHighColor(panel);
    SetLowColor(tint_color(panel, B_LIGHTEN_1_TINT));
    FillRect(Bounds(), kChecks);
}
