// Where the kit's windows appear: chosen once, before the application object is made.
#pragma once

#include "SupportDefs.h"

enum class display_kind {
    // KIT_BACKEND from the environment ("sdl" or "offscreen"), else the window system.
    automatic,
    // Real windows; fails with B_NO_DISPLAY when no window system can be reached.
    window_system,
    // Windows kept in memory only, to be written to PNG files.
    offscreen,
};

status_t select_display(display_kind kind);
