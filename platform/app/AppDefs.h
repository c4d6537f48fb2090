// Message codes the kit itself sends. A four-character code is the 32-bit value whose most
// significant byte is the first character.
#pragma once

#include "SupportDefs.h"

enum : uint32 {
    B_QUIT_REQUESTED = '_QRQ',
    B_READY_TO_RUN = '_RTR',
    B_ARGV_RECEIVED = '_ARG',
    B_REFS_RECEIVED = '_RRC',
    B_SIMPLE_DATA = 'DATA',
    B_MOUSE_DOWN = '_MDN',
    B_MOUSE_UP = '_MUP',
    B_MOUSE_MOVED = '_MMV',
    B_MOUSE_WHEEL_CHANGED = '_MWC',
    B_KEY_DOWN = '_KYD',
    B_KEY_UP = '_KUP',
    B_MODIFIERS_CHANGED = '_MCH',
    B_WINDOW_ACTIVATED = '_ACT',
    B_WINDOW_MOVED = '_WMV',
    B_WINDOW_RESIZED = '_WRS',
    B_VIEW_MOVED = '_VMV',
    B_VIEW_RESIZED = '_VRS',
    B_VALUE_CHANGED = '_VCH',
    B_CANCEL = '_CNC',
    B_NO_REPLY = '_NRP',
    B_MESSAGE_NOT_UNDERSTOOD = '_MNU',
};
