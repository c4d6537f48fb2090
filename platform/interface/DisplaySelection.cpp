/*
 * Translates the public display kinds into the backend's own and returns its answer; a value
 * outside the enumerators selects automatically too.
 */
#include "DisplaySelection.h"

#include "Backend.h"

status_t select_display(display_kind kind) {
    switch (kind) {
        case display_kind::window_system:
            return backend::Select(backend::Kind::Sdl);
        case display_kind::offscreen:
            return backend::Select(backend::Kind::Offscreen);
        case display_kind::automatic:
            break;
    }
    return backend::Select(backend::Kind::Automatic);
}
