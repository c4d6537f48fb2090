// A list of menu items shown as a view: in a row (a menu bar) or in a column (a menu that
// pops up). The menu owns its items; an item owns its submenu. The menu lays its items out
// from their content sizes and draws them in the classic grey style: a bevelled edge, the
// current item highlighted, disabled items greyed, separators, check marks and submenu
// arrows, and each item's content (label and shortcut).
//
// Menus open while the window tracks them (see MenuTracker.h): a submenu is a view only
// while it is open; otherwise it belongs to no window, and can still be filled and measured.
#pragma once

#include <vector>

#include "View.h"

class BMenuItem;
class BMessenger;
class MenuTracker;

enum menu_layout : uint32 {
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN = 1,
};

class BMenu : public BView {
public:
    explicit BMenu(const char* name, menu_layout layout = B_ITEMS_IN_COLUMN);
    // Deletes the items still in the menu.
    ~BMenu() override;

    // The menu takes ownership of the item. False for a null item or one already in a menu.
    bool AddItem(BMenuItem* item);
    bool AddItem(BMenuItem* item, int32 index);
    // Adds an item that opens `submenu`, labelled with its name.
    bool AddItem(BMenu* submenu);
    bool AddSeparatorItem();
    // The removed item goes back to the caller.
    bool RemoveItem(BMenuItem* item);
    BMenuItem* RemoveItem(int32 index);
    // False, removing nothing, unless the whole range lies in the menu.
    bool RemoveItems(int32 index, int32 count, bool deleteItems = false);

    BMenuItem* ItemAt(int32 index) const;
    BMenu* SubmenuAt(int32 index) const;
    int32 CountItems() const { return static_cast<int32>(items.size()); }
    int32 IndexOf(const BMenuItem* item) const;
    // Depth first, submenus included; null when none matches.
    BMenuItem* FindItem(const char* label) const;
    BMenuItem* FindItem(uint32 command) const;

    // Sets the target of every item of this menu (not of its submenus); the first error, or
    // B_OK.
    virtual status_t SetTargetForItems(BHandler* target);
    virtual status_t SetTargetForItems(BMessenger messenger);

    // A disabled menu disables its items and the item that opens it.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;

    BMenuItem* Superitem() const { return superitem; }
    BMenu* Supermenu() const;
    menu_layout Layout() const { return menuLayout; }

    // Has the items laid out again before they are next measured or drawn. Adding, removing
    // and relabelling items do this; changing the menu's font does not (items switch fonts
    // while they measure and draw), so call it after a font change.
    void InvalidateLayout();

    void Draw(BRect updateRect) override;
    void MouseDown(BPoint where) override;
    void GetPreferredSize(float* width, float* height) override;

protected:
    BMenu(BRect frame, const char* name, uint32 resizingMode, uint32 flags, menu_layout layout);

private:
    friend class BMenuItem;
    friend class BMenuBar;
    friend class MenuTracker;

    void LayoutIfNeeded();
    // How wide a label may be before it is cut short: half the width of the window the
    // outermost menu is in, so that a menu of long names stays inside the window; no limit
    // outside a window.
    float LabelWidthLimit() const;
    void LayoutColumn();
    void LayoutRow();
    void ItemsChanged();
    void DetachItem(BMenuItem* item);

    void DrawBorder();
    void DrawItem(BMenuItem* item);
    void DrawMark(const BMenuItem* item);
    void DrawSubmenuArrow(const BMenuItem* item);
    rgb_color TextColor(const BMenuItem* item) const;

    // For the tracker: the item whose frame holds a point in local coordinates, and the
    // one highlighted.
    BMenuItem* ItemUnder(BPoint where);
    void Select(BMenuItem* item);
    BMenuItem* Selected() const { return selected; }
    // Chooses the enabled item whose shortcut is `key` with these modifiers, searching
    // submenus too; see the .cpp for how Shift is matched.
    bool InvokeShortcut(uint32 key, uint32 modifiers);
    BMenuItem* FindShortcut(uint32 key, uint32 modifiers) const;

    std::vector<BMenuItem*> items;
    menu_layout menuLayout;
    BMenuItem* superitem = nullptr;
    BMenuItem* selected = nullptr;
    bool enabledState = true;
    bool layoutValid = false;
    // The label width limit the layout was made for: the window may have been resized since.
    float laidOutLabelLimit = 0;
    // The laid out size, as a BRect's width and height.
    float menuWidth = 0;
    float menuHeight = 0;
    // Set while the menu is open in a tracking session, which must hear of changes.
    MenuTracker* tracker = nullptr;
};
