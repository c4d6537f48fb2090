/*
 * Fits a menu view into a popup and, when it scrolls, draws and hit-tests an arrow strip at each
 * end. No scroll offset is stored here: the top of the menu's own bounds is the offset, and
 * ScrollBy, ScrollToShow and Draw all read it from there. MaxScroll compares the menu's preferred
 * height with the height the constructor gave it, so that resize decides how far scrolling can go.
 */
#include "MenuPopup.h"

#include <algorithm>
#include <cmath>

#include "Menu.h"
#include "MenuMetrics.h"

using namespace menu_metrics;

MenuPopup::MenuPopup(BMenu* menu, BRect frame, bool givenScrolls)
    : BView(frame, "_menu_popup_", B_FOLLOW_NONE, B_WILL_DRAW),
      ownerMenu(menu),
      scrolls(givenScrolls) {
    SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
    BRect menuFrame = Bounds();
    if (scrolls) {
        menuFrame.top += kScrollerHeight;
        menuFrame.bottom -= kScrollerHeight;
    }
    ownerMenu->MoveTo(menuFrame.LeftTop());
    ownerMenu->ResizeTo(menuFrame.Width(), menuFrame.Height());
    AddChild(ownerMenu);
}

MenuPopup::~MenuPopup() {
    // Must come before the base destructor, which deletes any children still attached; the menu
    // belongs to its item and can be opened again.
    ownerMenu->RemoveSelf();
    ownerMenu->ScrollTo(0, 0);
}

BRect MenuPopup::UpArrowFrame() const {
    BRect bounds = Bounds();
    // Rectangles include their last pixel row, hence the 1: with bounds 0 to 200 the strips cover
    // 0 to 11 and 189 to 200, and the menu 12 to 188.
    return BRect(bounds.left, bounds.top, bounds.right, bounds.top + kScrollerHeight - 1);
}

BRect MenuPopup::DownArrowFrame() const {
    BRect bounds = Bounds();
    return BRect(bounds.left, bounds.bottom - kScrollerHeight + 1, bounds.right, bounds.bottom);
}

MenuPopup::Part MenuPopup::PartAt(BPoint where) const {
    BPoint local = ConvertFromWindow(where);
    if (!Bounds().Contains(local))
        return Part::Outside;
    // The strip frames can be computed for any popup, so without the test of scrolls the first and
    // last 12 rows of a plain menu would count as arrows.
    if (scrolls && UpArrowFrame().Contains(local))
        return Part::UpArrow;
    if (scrolls && DownArrowFrame().Contains(local))
        return Part::DownArrow;
    return Part::Menu;
}

float MenuPopup::MaxScroll() const {
    float height = 0;
    ownerMenu->GetPreferredSize(nullptr, &height);
    // Never negative, which also keeps the range given to clamp in ScrollBy valid.
    return std::max(0.0f, height - ownerMenu->Bounds().Height());
}

BRect MenuPopup::VisibleRect() const {
    return ownerMenu->Bounds();
}

void MenuPopup::ScrollBy(float delta) {
    float top = std::clamp(ownerMenu->Bounds().top + delta, 0.0f, MaxScroll());
    if (top == ownerMenu->Bounds().top)
        return;
    ownerMenu->ScrollTo(0, top);
    // The arrows grey out at either end.
    Invalidate(UpArrowFrame());
    Invalidate(DownArrowFrame());
}

void MenuPopup::ScrollToShow(BRect rect) {
    // Some air around the item, and the menu's edge when it is the first or the last.
    rect.InsetBy(0, -(kColumnBorder + kColumnEndGap));
    BRect visible = ownerMenu->Bounds();
    if (rect.top < visible.top)
        ScrollBy(rect.top - visible.top);
    else if (rect.bottom > visible.bottom)
        ScrollBy(rect.bottom - visible.bottom);
}

void MenuPopup::Draw(BRect) {
    if (!scrolls)
        return;
    float top = ownerMenu->Bounds().top;
    DrawScroller(UpArrowFrame(), Pointing::Up, top > 0);
    DrawScroller(DownArrowFrame(), Pointing::Down, top < MaxScroll());
}

// A strip continuing the menu's edge, with a triangle pointing the way it scrolls.
void MenuPopup::DrawScroller(BRect frame, Pointing pointing, bool enabled) {
    const bool pointsUp = pointing == Pointing::Up;
    rgb_color background = ui_color(B_MENU_BACKGROUND_COLOR);
    rgb_color outline = tint_color(background, B_DARKEN_4_TINT);
    rgb_color light = tint_color(background, B_LIGHTEN_2_TINT);
    rgb_color dark = tint_color(background, B_DARKEN_2_TINT);
    float end = pointsUp ? frame.top : frame.bottom;
    float bevelEnd = pointsUp ? frame.top + 1 : frame.bottom - 1;
    // The count must cover the AddLine calls that follow.
    BeginLineArray(5);
    AddLine(frame.LeftTop(), frame.LeftBottom(), outline);
    AddLine(frame.RightTop(), frame.RightBottom(), outline);
    AddLine(BPoint(frame.left, end), BPoint(frame.right, end), outline);
    AddLine(BPoint(frame.left + 1, frame.top), BPoint(frame.left + 1, frame.bottom), light);
    AddLine(BPoint(frame.right - 1, frame.top), BPoint(frame.right - 1, frame.bottom), dark);
    EndLineArray();
    SetHighColor(pointsUp ? light : dark);
    StrokeLine(BPoint(frame.left + 1, bevelEnd), BPoint(frame.right - 1, bevelEnd));

    SetHighColor(enabled ? ui_color(B_MENU_ITEM_TEXT_COLOR)
                         : tint_color(background, B_DISABLED_LABEL_TINT));
    float centreX = std::floor((frame.left + frame.right) / 2);
    float centreY = std::floor((frame.top + frame.bottom) / 2);
    // Rows are 1, 3, 5 and 7 pixels wide from the tip; for a strip from 0 to 11 the centre is 5,
    // so the upward triangle fills rows 3 to 6.
    for (float row = 0; row < 4; row++) {
        float y = pointsUp ? centreY - 2 + row : centreY + 2 - row;
        StrokeLine(BPoint(centreX - row, y), BPoint(centreX + row, y));
    }
}
