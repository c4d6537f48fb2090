// One entry of a BMenu: a label with an optional check mark and Ctrl shortcut that sends its
// message when chosen, or the entry that opens a submenu. The item owns its message and its
// submenu; the menu it is in owns the item. Subclasses change what an item looks like by
// overriding GetContentSize and DrawContent; the menu draws the background, highlight,
// mark and submenu arrow around that content.
#pragma once

#include <string>

#include "Invoker.h"
#include "Rect.h"

class BFont;
class BMenu;
class BMessage;

class BMenuItem : public BInvoker {
public:
    // Takes ownership of `message`. `shortcut` with Ctrl (the command key) plus the extra
    // `modifiers` (B_SHIFT_KEY, B_OPTION_KEY) chooses the item; 0 for none.
    BMenuItem(const char* label, BMessage* message, char shortcut = 0, uint32 modifiers = 0);
    // An item that opens `submenu`, labelled with its name; takes ownership of both.
    explicit BMenuItem(BMenu* submenu, BMessage* message = nullptr);
    // Leaves the menu it is still in and deletes its submenu.
    ~BMenuItem() override;

    virtual void SetLabel(const char* label);
    const char* Label() const { return labelText.c_str(); }
    // Disabled items are drawn greyed and cannot be chosen; an item is also disabled while
    // its menu or its submenu is.
    virtual void SetEnabled(bool enabled);
    bool IsEnabled() const;
    virtual void SetMarked(bool marked);
    bool IsMarked() const { return markedState; }
    // The modifiers always include B_COMMAND_KEY when there is a shortcut.
    virtual void SetShortcut(char shortcut, uint32 modifiers);
    char Shortcut(uint32* modifiers = nullptr) const;

    BMenu* Submenu() const { return attachedSubmenu; }
    BMenu* Menu() const { return ownerMenu; }
    // In the menu's coordinates, laid out on demand.
    BRect Frame() const;

    // Posts a copy of the message with "when", "source" (this item) and "index" (its place
    // in its menu). Without a target of its own the message goes to the window that the
    // menu's bar is in.
    status_t Invoke(BMessage* message = nullptr) override;

protected:
    // The size of what DrawContent draws: the width of the label as shown in the menu's
    // current font and that font's height.
    virtual void GetContentSize(float* width, float* height);
    // Draws the label as shown (see ShownLabel) with its top at the menu's pen position (the menu puts the pen at
    // ContentLocation() first) in the menu's current font, colours and drawing mode, then
    // the shortcut text right-aligned in the item on the label's base line.
    virtual void DrawContent();
    // The left-top corner of the content area, in the menu's coordinates.
    BPoint ContentLocation() const;
    // Marks the item as the menu's current one and redraws it.
    void Highlight(bool on);
    bool IsSelected() const { return selected; }

private:
    friend class BMenu;

    // The label, cut short at its end with an ellipsis where it is wider in `font` than the
    // menu lets labels be.
    std::string ShownLabel(const BFont& font) const;
    // "Ctrl+O", "Ctrl+Shift+O"; empty without a shortcut.
    std::string ShortcutText() const;
    void InvalidateInMenu() const;

    std::string labelText;
    BMenu* attachedSubmenu = nullptr;
    BMenu* ownerMenu = nullptr;
    char shortcutKey = 0;
    uint32 shortcutModifiers = 0;
    bool enabledState = true;
    bool markedState = false;
    bool selected = false;
    // Written by the menu's layout.
    BRect itemFrame;
    BPoint contentLocation;
};

// A groove between groups of items; it is never selected nor invoked.
class BSeparatorItem : public BMenuItem {
public:
    BSeparatorItem();

    // A separator stays disabled.
    void SetEnabled(bool enabled) override;

protected:
    void GetContentSize(float* width, float* height) override;
    void DrawContent() override;
};
