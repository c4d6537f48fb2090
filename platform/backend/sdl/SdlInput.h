// How SDL's input vocabulary maps onto the kit's: mouse buttons, modifier keys, special
// keys and wheel directions. Pure functions, so that the tables can be checked without a
// display.
#pragma once

#include <SDL.h>

#include <string>

#include "SupportDefs.h"

namespace backend {

// B_PRIMARY/SECONDARY/TERTIARY_MOUSE_BUTTON, or 0 for a button the kit has no name for.
uint32 KitButton(uint8 sdlButton);

// Shift, Ctrl (which is also the command key), Alt and Caps Lock as the kit's modifier bits.
uint32 KitModifiers(uint16 sdlModifiers);

// The key's byte for a key that produces no text (B_ENTER, B_ESCAPE, the arrows, ...), or
// an empty string for any other key.
std::string SpecialKeyBytes(SDL_Keycode key);

// B_F1_KEY to B_F12_KEY for a function key, or 0 for any other key.
int32 FunctionKeyCode(SDL_Keycode key);

// The lower-case character of a printable key, or an empty string for any other key. With
// Ctrl held SDL reports no text, so a shortcut's character comes from here.
std::string PrintableKeyBytes(SDL_Keycode key);

// The wheel in the kit's sense: positive y scrolls down (towards the user's end of the
// document), positive x to the right, whatever the device's "natural" setting.
struct WheelDelta {
    float x;
    float y;
};
WheelDelta KitWheelDelta(const SDL_MouseWheelEvent& wheel);

// The window an input or window event is meant for; 0 for events of no window.
uint32 WindowIdOf(const SDL_Event& event);

}  // namespace backend
