// What a window asks of its menus, which are views and so are built on top of windows: the
// open menus take the window's input before its views while they last, and the key menu
// bar opens on F10 and answers the Ctrl shortcuts that no window shortcut took.
#pragma once

#include "SupportDefs.h"

class BMessage;

// The menus open in a window, from the press or key that opened them until they close.
class MenuSession {
public:
    virtual ~MenuSession() = default;
    // Takes the window's input while menus are open. False for what the window handles
    // itself (everything but input, and input once the menus have closed).
    virtual bool HandleMessage(BMessage* message) = 0;
    // The menus are closed and the button that closed them is released.
    virtual bool IsFinished() const = 0;
};

// The window's key menu bar, as the window's key handling sees it.
class KeyMenu {
public:
    // Opens the first menu as from the keyboard (F10).
    virtual void OpenFromKeyboard() = 0;
    // Chooses the item whose shortcut is Ctrl+`key` with `modifiers`; false when none has it.
    virtual bool ChooseShortcut(uint32 key, uint32 modifiers) = 0;

protected:
    ~KeyMenu() = default;
};
