// The view that shows one open menu over a window's content, private to the kit's menu
// tracking. It holds the menu as its only child without owning it, and gives it back when
// destroyed. A menu taller than the room it gets scrolls inside the popup, between two
// strips with arrows; the menu view then is as high as the part that shows, and scrolling
// moves its bounds.
#pragma once

#include "View.h"

class BMenu;

class MenuPopup : public BView {
public:
    // `frame` is in the coordinates of the view the popup is added to; with `scrolls`, the
    // menu shows in `frame` less the two arrow strips.
    MenuPopup(BMenu* menu, BRect frame, bool scrolls);
    // Hands the menu back, unattached and scrolled to its top.
    ~MenuPopup() override;

    enum class Part { Outside, Menu, UpArrow, DownArrow };
    // What lies at a point in window coordinates.
    Part PartAt(BPoint where) const;

    BMenu* Menu() const { return ownerMenu; }
    bool Scrolls() const { return scrolls; }
    // Scrolls the menu by `delta` pixels (down when positive), within its length.
    void ScrollBy(float delta);
    // Scrolls as little as needed to show a rectangle of the menu's coordinates.
    void ScrollToShow(BRect rect);
    // The part of the menu on show, in its coordinates.
    BRect VisibleRect() const;

    void Draw(BRect updateRect) override;

private:
    BRect UpArrowFrame() const;
    BRect DownArrowFrame() const;
    float MaxScroll() const;
    enum class Pointing { Up, Down };
    void DrawScroller(BRect frame, Pointing pointing, bool enabled);

    BMenu* ownerMenu;
    bool scrolls;
};
