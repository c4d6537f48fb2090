// A view that frames a target with a border and scroll bars along its right and bottom
// edges. The target and the bars become its children, so it owns and destroys them.
#pragma once

#include "ScrollBar.h"
#include "View.h"

enum border_style : uint32 {
    B_PLAIN_BORDER,
    B_FANCY_BORDER,
    B_NO_BORDER,
};

class BScrollView : public BView {
public:
    // Takes the target out of its parent, if it has one, and takes its place: the scroll
    // view's frame is the target's grown by the border on every side and by the bars'
    // thickness (B_V_SCROLL_BAR_WIDTH, B_H_SCROLL_BAR_HEIGHT) on the right and at the
    // bottom, so a bar's outline lies on the target's last column or row. The target moves
    // inside the border; the bars follow the scroll view's size, and so does the target if
    // its resizing mode is B_FOLLOW_ALL_SIDES. The bars scroll from 0 to 1000 until their
    // range is set. Calls the target's TargetedByScrollView.
    BScrollView(const char* name, BView* target, uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
                uint32 flags = 0, bool horizontal = false, bool vertical = false,
                border_style border = B_FANCY_BORDER);

    // The bar of that orientation, or null.
    BScrollBar* ScrollBar(orientation direction) const;
    BView* Target() const { return targetView; }

    // Keeps the scroll view's frame: the target and the bars move in or out by the change
    // of the border's width.
    void SetBorder(border_style border);
    border_style Border() const { return border; }

    void Draw(BRect updateRect) override;
    // Page Up and Page Down scroll by a bar's big step, Home and End to its ends: along the
    // vertical bar, or the horizontal one when the vertical cannot scroll (missing, hidden or
    // with an empty range). Keys come here from the target and the views inside it that do
    // not take them. A key with Ctrl or Alt, any other key, and a key no bar can act on go on
    // to the parent.
    void KeyDown(const char* bytes, int32 numBytes) override;
    // Forgets the target or a bar that is taken out, so that no pointer outlives it.
    bool RemoveChild(BView* child) override;

private:
    static float BorderWidth(border_style border);
    static BRect FrameAround(const BView* target, bool horizontal, bool vertical,
                             border_style border);
    void AddBars(bool horizontal, bool vertical);
    void DrawBevel(BRect rect, rgb_color topLeft, rgb_color bottomRight);
    // Whether the key scrolled (or would have, at an end of the range).
    bool ScrollByKey(uint8 key);
    // The bar that the keys scroll, or null.
    BScrollBar* KeyBar() const;

    BView* targetView;
    BScrollBar* horizontalBar = nullptr;
    BScrollBar* verticalBar = nullptr;
    border_style border;
};
