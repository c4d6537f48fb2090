// System colour roles, the tint scale, and the input constants of the interface layer.
#pragma once

#include "GraphicsDefs.h"

enum color_which : int32 {
    B_PANEL_BACKGROUND_COLOR = 1,
    B_PANEL_TEXT_COLOR,
    B_DOCUMENT_BACKGROUND_COLOR,
    B_DOCUMENT_TEXT_COLOR,
    B_CONTROL_BACKGROUND_COLOR,
    B_CONTROL_TEXT_COLOR,
    B_CONTROL_BORDER_COLOR,
    B_CONTROL_HIGHLIGHT_COLOR,
    B_NAVIGATION_BASE_COLOR,
    B_KEYBOARD_NAVIGATION_COLOR = B_NAVIGATION_BASE_COLOR,
    B_MENU_BACKGROUND_COLOR,
    B_MENU_SELECTED_BACKGROUND_COLOR,
    B_MENU_ITEM_TEXT_COLOR,
    B_MENU_SELECTED_ITEM_TEXT_COLOR,
    B_MENU_SELECTED_BORDER_COLOR,
    B_WINDOW_TAB_COLOR,
    B_WINDOW_TEXT_COLOR,
    B_WINDOW_INACTIVE_TAB_COLOR,
    B_WINDOW_INACTIVE_TEXT_COLOR,
    B_TOOL_TIP_BACKGROUND_COLOR,
    B_TOOL_TIP_TEXT_COLOR,
    B_SUCCESS_COLOR,
    B_FAILURE_COLOR,
    B_DESKTOP_COLOR,
    B_SHINE_COLOR,
    B_SHADOW_COLOR,
};

// The user's colour for a role; a classic grey desktop with a yellow window tab.
rgb_color ui_color(color_which which);
void set_ui_color(color_which which, rgb_color color);

// The tint scale: 1.0 leaves a colour unchanged, below 1.0 lightens it (0.0 gives white),
// above 1.0 darkens it (2.0 gives black). Alpha is kept.
rgb_color tint_color(rgb_color color, float tint);

inline constexpr float B_LIGHTEN_MAX_TINT = 0.0f;
inline constexpr float B_LIGHTEN_2_TINT = 0.385f;
inline constexpr float B_LIGHTEN_1_TINT = 0.59f;
inline constexpr float B_NO_TINT = 1.0f;
inline constexpr float B_DARKEN_1_TINT = 1.147f;
inline constexpr float B_DARKEN_2_TINT = 1.295f;
inline constexpr float B_DARKEN_3_TINT = 1.407f;
inline constexpr float B_DARKEN_4_TINT = 1.555f;
inline constexpr float B_DARKEN_MAX_TINT = 2.0f;
inline constexpr float B_DISABLED_LABEL_TINT = B_DARKEN_3_TINT;
inline constexpr float B_HIGHLIGHT_BACKGROUND_TINT = B_DARKEN_2_TINT;
inline constexpr float B_DISABLED_MARK_TINT = B_LIGHTEN_2_TINT;

enum : uint32 {
    B_PRIMARY_MOUSE_BUTTON = 0x01,
    B_SECONDARY_MOUSE_BUTTON = 0x02,
    B_TERTIARY_MOUSE_BUTTON = 0x04,
};

// Where the pointer is relative to the view that receives a B_MOUSE_MOVED.
enum : uint32 {
    B_ENTERED_VIEW = 0,
    B_INSIDE_VIEW,
    B_EXITED_VIEW,
    B_OUTSIDE_VIEW,
};

// SetMouseEventMask: the mask says which events the view gets wherever the pointer is,
// the options refine it.
enum : uint32 {
    B_POINTER_EVENTS = 0x01,
    B_KEYBOARD_EVENTS = 0x02,
};
enum : uint32 {
    B_LOCK_WINDOW_FOCUS = 0x01,
    B_SUSPEND_VIEW_FOCUS = 0x02,
    B_NO_POINTER_HISTORY = 0x04,
};

// Modifier keys. The command key of menu shortcuts is Ctrl.
enum : uint32 {
    B_SHIFT_KEY = 0x0001,
    B_COMMAND_KEY = 0x0002,
    B_CONTROL_KEY = 0x0004,
    B_CAPS_LOCK = 0x0008,
    B_OPTION_KEY = 0x0040,
    B_MENU_KEY = 0x0080,
};

// Byte values of the special keys in the "bytes" of a B_KEY_DOWN.
enum : uint8 {
    B_BACKSPACE = 0x08,
    B_TAB = 0x09,
    B_ENTER = 0x0a,
    B_RETURN = 0x0a,
    B_SPACE = 0x20,
    B_ESCAPE = 0x1b,
    B_LEFT_ARROW = 0x1c,
    B_RIGHT_ARROW = 0x1d,
    B_UP_ARROW = 0x1e,
    B_DOWN_ARROW = 0x1f,
    B_INSERT = 0x05,
    B_DELETE = 0x7f,
    B_HOME = 0x01,
    B_END = 0x04,
    B_PAGE_UP = 0x0b,
    B_PAGE_DOWN = 0x0c,
    B_FUNCTION_KEY = 0x10,
};

// The "key" code of a key message whose "bytes" are B_FUNCTION_KEY.
enum : int32 {
    B_F1_KEY = 0x02,
    B_F2_KEY,
    B_F3_KEY,
    B_F4_KEY,
    B_F5_KEY,
    B_F6_KEY,
    B_F7_KEY,
    B_F8_KEY,
    B_F9_KEY,
    B_F10_KEY,
    B_F11_KEY,
    B_F12_KEY,
};

uint32 modifiers();

// The axis along which a scroll bar lies.
enum orientation : uint32 {
    B_HORIZONTAL,
    B_VERTICAL,
};
