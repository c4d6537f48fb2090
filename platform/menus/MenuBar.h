// The menu that stays in a window, usually as a row across its top, and whose items open
// the window's menus. With resize-to-fit it takes its parent's width (a row) and its
// preferred height as soon as it is added, so that the window can lay out the rest of its
// content below it. A bar attached to a window that has no key menu bar becomes it; the
// key menu bar's items answer the window's Ctrl shortcuts, and F10 opens its first menu.
#pragma once

#include <memory>

#include "Menu.h"

class BMenuBar : public BMenu {
public:
    BMenuBar(BRect frame, const char* name,
             uint32 resizingMode = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP,
             menu_layout layout = B_ITEMS_IN_ROW, bool resizeToFit = true);
    // A bar deleted while in its window stops being the key menu bar first.
    ~BMenuBar() override;

    void AttachedToWindow() override;
    void DetachedFromWindow() override;

    // Opens the menu of item `index` as from the keyboard, its first item highlighted; the
    // arrows, Enter and Escape then work the menus. Call with the window locked.
    void StartMenuBar(int32 index);

private:
    friend class BWindow;
    class Keys;

    bool InvokeKeyShortcut(uint32 key, uint32 modifiers);
    void ResizeToFit();

    bool resizeToFit;
    // What the window's key handling asks of the bar.
    std::unique_ptr<Keys> keys;
};
