// One session of open menus in a window, from the press on a menu bar item that opens the
// first menu until an item is chosen or the menus are closed. Private to the kit.
//
// Design: menus are overlays inside their window. Each open menu is shown in a MenuPopup
// added as the window's last top-level view, so that it paints over everything else (the
// kit does not clip siblings against each other), and removed when it closes. While a
// tracker exists the window gives it every mouse, wheel and key message first, before the
// window's common filters (which would otherwise retarget presses to views under the open
// menus), so no view sees input while menus are open. The window deletes the tracker once
// it is finished.
//
// Behaviour: a press on a bar item opens its menu (after the window's MenusBeginning, so
// that the window can rebuild items); moving over other bar items switches menus, over an
// item with a submenu opens it. Releasing on an item chooses it, whether the button was
// pressed on the bar (press, drag, release) or on the item (click to open, click to choose);
// releasing on the bar or on a submenu's item leaves the menus open; pressing outside them,
// or on the open bar item again, closes them without choosing. Keys: Up and Down move in a
// column, Home and End go to its ends, Right opens a submenu or the next bar menu, Left
// closes a submenu or opens the previous bar menu, Enter chooses, Escape closes the
// innermost menu, F10 closes them all; a key pressed with the command key closes the menus
// and reaches the window as its shortcut. MenusEnded follows when the session ends. A
// session opened from the keyboard (F10) highlights the first item of the menu it opens.
//
// Placement: a bar's menu opens below its item, moved left to stay inside the window, or
// above the item when only that fits; a submenu opens beside its item, on the left when the
// right has no room, moved up to fit. A menu taller than the room it gets scrolls: by the
// arrows (hovering scrolls line by line, a press scrolls a page), by the wheel, and by
// moving the highlight with the keys.
//
// Limits: menus never reach outside the window. A top-level view added while menus are open
// paints over them, and so may a view that draws outside the update pass, until the menu is
// next repainted.
#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "MenuPopup.h"
#include "Rect.h"
#include "WindowMenus.h"

class BMenu;
class BMenuItem;
class BMessage;
class BWindow;

class MenuTracker : public MenuSession {
public:
    // Opens the menus of `root`, a menu that stays in its window, at its item `index`, from
    // the press being dispatched. Does nothing while the window tracks menus already.
    static void Start(BMenu* root, int32 index);
    // Opens the menus of `root` at its item `index` from a key, with the menu's first item
    // highlighted. Does nothing while the window tracks menus already.
    static void StartFromKeyboard(BMenu* root, int32 index);

    MenuTracker(BWindow* window, BMenu* root);
    // Closes what is open without telling the window: it is being destroyed.
    ~MenuTracker() override;
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    bool HandleMessage(BMessage* message) override;
    bool IsFinished() const override { return closed && buttons == 0; }

    // From the menus of this session: items were added, removed or changed; a menu is being
    // destroyed.
    void MenuChanged(BMenu* menu);
    void MenuDestroyed(BMenu* menu);

private:
    struct Level {
        BMenu* menu;
        // Null for the root, which stays in the window.
        std::unique_ptr<MenuPopup> popup;
    };
    struct Hit {
        int32 level = -1;
        MenuPopup::Part part = MenuPopup::Part::Outside;
        BMenuItem* item = nullptr;
    };
    enum class Notify { Window, Nobody };

    void Begin(int32 index, uint32 buttons);
    int32 Deepest() const { return int32(levels.size()) - 1; }
    int32 LevelOf(const BMenu* menu) const;
    Hit HitTest(BPoint where) const;

    void OnMouseMoved(BPoint where);
    void OnMouseDown(BPoint where);
    void OnMouseUp(BPoint where);
    static MenuTracker* Create(BMenu* root);
    void OnKeyDown(const BMessage* message);
    void OnArrowKey(char key);
    void MoveInColumn(int32 level, int32 step);
    void OnWheel(float delta);
    void OnScrollTick();

    void Hover(int32 level, BMenuItem* item);
    void OpenSubmenu(int32 level);
    bool EnterSubmenu(int32 level);
    void StepAlongRoot(int32 step);
    void SelectWithKeys(int32 level, BMenuItem* item);
    void Choose(BMenuItem* item);
    void CloseAbove(int32 level);
    void Close(Notify notify);

    void Scroll(MenuPopup* popup, float lines);
    void UpdateRepeater(const Hit& hit);

    BWindow* window;
    std::vector<Level> levels;
    BPoint pointer;
    uint32 buttons = 0;
    bool closed = false;
    // Posts scroll ticks while the pointer rests on a scroll arrow.
    std::jthread repeater;
};
