// Turns fuzz input into the keys a user presses in a one-line text field. Runs of ordinary
// bytes become one key each, as an input method hands over a composed text; the editing
// keys (Backspace, Delete, the arrows, Home, End, Enter) stand for themselves; 0x0e presses
// the next key with Shift, 0x0f is Ctrl+A. Tab and Escape, which would leave the field, are
// left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SupportDefs.h"

struct TypedKey {
    std::string bytes;
    uint32 modifiers = 0;
};

std::vector<TypedKey> KeysOf(const uint8* data, size_t size);
