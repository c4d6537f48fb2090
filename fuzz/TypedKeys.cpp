/*
 * Walks the input once, left to right, carrying one piece of state: the modifiers waiting for the
 * next key. Every key pushed clears them, so a Shift prefix reaches one key only.
 */
#include "TypedKeys.h"

#include "InterfaceDefs.h"

namespace {

constexpr uint8 kShiftNext = 0x0e;
constexpr uint8 kSelectAll = 0x0f;

bool IsEditingKey(uint8 byte) {
    switch (byte) {
        case B_BACKSPACE:
        case B_DELETE:
        case B_LEFT_ARROW:
        case B_RIGHT_ARROW:
        case B_HOME:
        case B_END:
        case B_ENTER:
            return true;
        default:
            return false;
    }
}

// These bytes also end a run of text, yet leave a waiting Shift in place: 0x0e, Tab, "a" gives "a"
// with Shift.
bool IsLeftOut(uint8 byte) {
    return byte == B_TAB || byte == B_ESCAPE;
}

}  // namespace

std::vector<TypedKey> KeysOf(const uint8* data, size_t size) {
    std::vector<TypedKey> keys;
    uint32 modifiers = 0;
    for (size_t i = 0; i < size; i++) {
        const uint8 byte = data[i];
        if (byte == kShiftNext) {
            modifiers = B_SHIFT_KEY;
        } else if (byte == kSelectAll) {
            keys.push_back({"a", B_CONTROL_KEY | B_COMMAND_KEY});
            modifiers = 0;
        } else if (IsEditingKey(byte)) {
            keys.push_back({std::string(1, char(byte)), modifiers});
            modifiers = 0;
        } else if (!IsLeftOut(byte)) {
            size_t end = i + 1;
            while (end < size && !IsEditingKey(data[end]) && !IsLeftOut(data[end]) &&
                   data[end] != kShiftNext && data[end] != kSelectAll)
                end++;
            keys.push_back(
                {std::string(reinterpret_cast<const char*>(data + i), end - i), modifiers});
            modifiers = 0;
            // The loop's i++ then lands on the byte that ended the run: for "ab" and Backspace,
            // end is 2 and i becomes 1, so the next pass reads byte 2.
            i = end - 1;
        }
    }
    return keys;
}
