/*
 * Ties a menu bar to its window. On attaching, a bar becomes the key menu bar if there is none
 * yet, and may size itself; the window then reaches it through the small Keys adapter, which hands
 * keyboard opening and shortcuts on to the bar. The window does not own either of them, so
 * detaching and destruction must clear its pointers.
 */
#include "MenuBar.h"

#include "MenuTracker.h"
#include "Window.h"
#include "WindowMenus.h"

class BMenuBar::Keys final : public KeyMenu {
public:
    explicit Keys(BMenuBar& givenBar) : bar(givenBar) {}
    void OpenFromKeyboard() override { bar.StartMenuBar(0); }
    bool ChooseShortcut(uint32 key, uint32 modifiers) override {
        return bar.InvokeKeyShortcut(key, modifiers);
    }

private:
    BMenuBar& bar;
};

BMenuBar::BMenuBar(BRect frame, const char* name, uint32 resizingMode, menu_layout layout,
                   bool givenResizeToFit)
    : BMenu(frame, name, resizingMode, B_WILL_DRAW | B_FULL_UPDATE_ON_RESIZE, layout),
      resizeToFit(givenResizeToFit),
      keys(std::make_unique<Keys>(*this)) {}

// By the time the view detaches itself, it is no longer a BMenuBar to be told.
BMenuBar::~BMenuBar() {
    if (Window() != nullptr && Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
}

void BMenuBar::AttachedToWindow() {
    BMenu::AttachedToWindow();
    if (Window()->KeyMenuBar() == nullptr)
        Window()->SetKeyMenuBar(this);
    // Needs the parent or window the bar has just joined, so it cannot run in the constructor.
    if (resizeToFit)
        ResizeToFit();
}

void BMenuBar::DetachedFromWindow() {
    if (Window()->KeyMenuBar() == this)
        Window()->SetKeyMenuBar(nullptr);
    BMenu::DetachedFromWindow();
}

// Defined here because Keys is complete only in this file. Null clears both pointers together.
void BWindow::SetKeyMenuBar(BMenuBar* bar) {
    keyMenuBar = bar;
    keyMenu = bar != nullptr ? bar->keys.get() : nullptr;
}

void BMenuBar::StartMenuBar(int32 index) {
    MenuTracker::StartFromKeyboard(this, index);
}

bool BMenuBar::InvokeKeyShortcut(uint32 key, uint32 modifiers) {
    return InvokeShortcut(key, modifiers);
}

// A row spans its parent from where it starts; a column takes its preferred size.
void BMenuBar::ResizeToFit() {
    float width = 0, height = 0;
    GetPreferredSize(&width, &height);
    if (Layout() == B_ITEMS_IN_ROW) {
        BRect area = Parent() != nullptr ? Parent()->Bounds() : Window()->Bounds();
        // A bar at left 10 in a parent 399 wide gets 389, so its right edge falls on 399.
        width = area.Width() - Frame().left;
    }
    ResizeTo(width, height);
}
