// The kit's status codes and their readable texts.
#pragma once

#include <cstring>

#include "SupportDefs.h"

// Equals -2147418112. Kit codes count up from here and stay negative, so they can't collide with
// errno values, which are positive, or with B_ERROR at -1.
inline constexpr int32 B_GENERAL_ERROR_BASE = -0x7fff0000;

// Each code needs an offset of its own, because strerror returns the first table entry that
// matches. B_BAD_VALUE, for example, is base + 5, or -2147418107. A new code also needs a line in
// kErrorTexts.
inline constexpr status_t B_NO_MEMORY = status_t(B_GENERAL_ERROR_BASE + 0);
inline constexpr status_t B_IO_ERROR = status_t(B_GENERAL_ERROR_BASE + 1);
inline constexpr status_t B_PERMISSION_DENIED = status_t(B_GENERAL_ERROR_BASE + 2);
inline constexpr status_t B_BAD_INDEX = status_t(B_GENERAL_ERROR_BASE + 3);
inline constexpr status_t B_BAD_TYPE = status_t(B_GENERAL_ERROR_BASE + 4);
inline constexpr status_t B_BAD_VALUE = status_t(B_GENERAL_ERROR_BASE + 5);
inline constexpr status_t B_MISMATCHED_VALUES = status_t(B_GENERAL_ERROR_BASE + 6);
inline constexpr status_t B_NAME_NOT_FOUND = status_t(B_GENERAL_ERROR_BASE + 7);
inline constexpr status_t B_NAME_IN_USE = status_t(B_GENERAL_ERROR_BASE + 8);
inline constexpr status_t B_TIMED_OUT = status_t(B_GENERAL_ERROR_BASE + 9);
inline constexpr status_t B_INTERRUPTED = status_t(B_GENERAL_ERROR_BASE + 10);
inline constexpr status_t B_WOULD_BLOCK = status_t(B_GENERAL_ERROR_BASE + 11);
inline constexpr status_t B_BUSY = status_t(B_GENERAL_ERROR_BASE + 12);
inline constexpr status_t B_NOT_ALLOWED = status_t(B_GENERAL_ERROR_BASE + 13);
inline constexpr status_t B_UNSUPPORTED = status_t(B_GENERAL_ERROR_BASE + 14);
inline constexpr status_t B_BAD_PORT_ID = status_t(B_GENERAL_ERROR_BASE + 15);
inline constexpr status_t B_BAD_HANDLER = status_t(B_GENERAL_ERROR_BASE + 16);
inline constexpr status_t B_BAD_THREAD_ID = status_t(B_GENERAL_ERROR_BASE + 17);
inline constexpr status_t B_DUPLICATE_REPLY = status_t(B_GENERAL_ERROR_BASE + 18);
// Storage calls get this for ENOENT through storage_status_from_errno; status_from_errno would
// leave the plain errno number, which doesn't compare equal to it.
inline constexpr status_t B_ENTRY_NOT_FOUND = status_t(B_GENERAL_ERROR_BASE + 19);
inline constexpr status_t B_FILE_ERROR = status_t(B_GENERAL_ERROR_BASE + 20);
inline constexpr status_t B_IS_A_DIRECTORY = status_t(B_GENERAL_ERROR_BASE + 21);
inline constexpr status_t B_NOT_A_DIRECTORY = status_t(B_GENERAL_ERROR_BASE + 22);
inline constexpr status_t B_NO_TRANSLATOR = status_t(B_GENERAL_ERROR_BASE + 23);
inline constexpr status_t B_ILLEGAL_DATA = status_t(B_GENERAL_ERROR_BASE + 24);
// The status a BPath or BFile starts with, so an object never set is distinct from one whose SetTo
// failed for a known reason.
inline constexpr status_t B_NO_INIT = status_t(B_GENERAL_ERROR_BASE + 25);
inline constexpr status_t B_NO_DISPLAY = status_t(B_GENERAL_ERROR_BASE + 26);

// The text of a kit status code; other values (errno numbers) fall back to the C library.
// Chosen over ::strerror(int) whenever the argument is a status_t.
const char* strerror(status_t code);

// A status_t from an errno value, for the storage and file layers.
inline status_t status_from_errno(int error) {
    // Only changes the type: 0 becomes B_OK and other values keep their number, for strerror to
    // pass on to the C library.
    return status_t(error);
}
