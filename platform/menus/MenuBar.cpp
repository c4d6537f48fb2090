#include "MenuBar.h"

#include "MenuTracker.h"
#include "Window.h"

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool resizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE, layout),
      resizeToFit_(resizeToFit) {}

// By the time the view detaches itself, it is no longer a BMenuBar to be told.
BMenuBar::~BMenuBar() {
    if (Window() != nullptr && Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
}

void BMenuBar::AttachedToWindow() {
    BMenu::AttachedToWindow();
    if (Window()->KeyMenuBar() == nullptr)
        Window()->SetKeyMenuBar(this);
    if (resizeToFit_)
        ResizeToFit();
}

void BMenuBar::DetachedFromWindow() {
    if (Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
    BMenu::DetachedFromWindow();
}

void BWindow::SetKeyMenuBar(BMenuBar* bar) {
    keyMenuBar_ = bar;
    keyMenu_ = bar;
}

void BMenuBar::StartMenuBar(int32 index) {
    MenuTracker::StartFromKeyboard(this, index);
}

// A row spans its parent from where it starts; a column takes its preferred size.
void BMenuBar::ResizeToFit() {
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    if (Layout() == B_ITEMS_IN_ROW) {
        BRect area = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
        width = area.Width() - Frame().left;
    }
    ResizeTo(width, height);
}
