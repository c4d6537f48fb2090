/*
 * Translates SDL's button, modifier, key and wheel values into the kit's and finds an event's
 * window id. A value without a counterpart comes back as 0 or an empty string, which SdlWindow
 * tests before it sends a message. For a key down it tries FunctionKeyCode, then SpecialKeyBytes,
 * then PrintableKeyBytes if Ctrl is held.
 */
#include "SdlInput.h"

#include "InterfaceDefs.h"

namespace backend {

uint32 KitButton(uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return B_PRIMARY_MOUSE_BUTTON;
        case SDL_BUTTON_RIGHT:
            return B_SECONDARY_MOUSE_BUTTON;
        case SDL_BUTTON_MIDDLE:
            return B_TERTIARY_MOUSE_BUTTON;
        default:
            return 0;
    }
}

uint32 KitModifiers(uint16 sdlModifiers) {
    uint32 modifiers = 0;
    // The Shift, Ctrl and Alt masks each cover the left and the right key, so either one is
    // enough.
    if (sdlModifiers & KMOD_SHIFT)
        modifiers |= B_SHIFT_KEY;
    // SdlWindow::HandleText tests B_CONTROL_KEY to drop text whose key down was already sent.
    if (sdlModifiers & KMOD_CTRL)
        modifiers |= B_CONTROL_KEY | B_COMMAND_KEY;
    if (sdlModifiers & KMOD_ALT)
        modifiers |= B_OPTION_KEY;
    if (sdlModifiers & KMOD_CAPS)
        modifiers |= B_CAPS_LOCK;
    return modifiers;
}

std::string SpecialKeyBytes(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return std::string(1, char(B_ENTER));
        case SDLK_ESCAPE:
            return std::string(1, char(B_ESCAPE));
        case SDLK_BACKSPACE:
            return std::string(1, char(B_BACKSPACE));
        case SDLK_TAB:
            return std::string(1, char(B_TAB));
        // Delete has to be matched here because PrintableKeyBytes stops just below it.
        case SDLK_DELETE:
            return std::string(1, char(B_DELETE));
        case SDLK_INSERT:
            return std::string(1, char(B_INSERT));
        case SDLK_HOME:
            return std::string(1, char(B_HOME));
        case SDLK_END:
            return std::string(1, char(B_END));
        case SDLK_PAGEUP:
            return std::string(1, char(B_PAGE_UP));
        case SDLK_PAGEDOWN:
            return std::string(1, char(B_PAGE_DOWN));
        case SDLK_LEFT:
            return std::string(1, char(B_LEFT_ARROW));
        case SDLK_RIGHT:
            return std::string(1, char(B_RIGHT_ARROW));
        case SDLK_UP:
            return std::string(1, char(B_UP_ARROW));
        case SDLK_DOWN:
            return std::string(1, char(B_DOWN_ARROW));
        default:
            return std::string();
    }
}

int32 FunctionKeyCode(SDL_Keycode key) {
    // SDL numbers F1 to F12 consecutively, as the kit does.
    if (key < SDLK_F1 || key > SDLK_F12)
        return 0;
    // SDLK_F3 is two past SDLK_F1 and so gives B_F1_KEY + 2.
    return B_F1_KEY + int32(key - SDLK_F1);
}

std::string PrintableKeyBytes(SDL_Keycode key) {
    // Printable keys have their unshifted, lower-case character as their key code.
    if (key < SDLK_SPACE || key >= SDLK_DELETE)
        return std::string();
    // Only 32 to 126 get this far, so the cast loses nothing; Ctrl+Shift+C still gives a
    // lower-case "c".
    return std::string(1, char(key));
}

WheelDelta KitWheelDelta(const SDL_MouseWheelEvent& wheel) {
    // A flipped device reports both axes negated, and the sign undoes that: a preciseY of 1 gives
    // y = -1 normally and y = 1 when flipped.
    float sign = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    // SDL counts away from the user as positive y; the kit counts scrolling down as positive.
    return WheelDelta{sign * wheel.preciseX, -sign * wheel.preciseY};
}

// Each event type keeps its id in its own union member, so only the member matching event.type may
// be read.
uint32 WindowIdOf(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        default:
            return 0;
    }
}

}  // namespace backend
