/*
 * Looks a code up in a fixed table by linear search and hands anything not listed to the C
 * library, which covers errno values carried in a status_t.
 */
#include "Errors.h"

namespace {

// The texts are string literals, so a pointer returned from the table stays valid for the whole
// run.
struct ErrorText {
    status_t code;
    const char* text;
};

// Order doesn't matter to the search, but a kit code left out would get the C library's text for
// an unknown number.
constexpr ErrorText kErrorTexts[] = {
    {B_OK, "No error"},
    {B_ERROR, "General system error"},
    {B_NO_MEMORY, "Out of memory"},
    {B_IO_ERROR, "Input/output error"},
    {B_PERMISSION_DENIED, "Permission denied"},
    {B_BAD_INDEX, "Index not in range for the data set"},
    {B_BAD_TYPE, "Bad argument type passed to function"},
    {B_BAD_VALUE, "Bad argument passed to function"},
    {B_MISMATCHED_VALUES, "Mismatched values passed to function"},
    {B_NAME_NOT_FOUND, "Name not found"},
    {B_NAME_IN_USE, "Name in use"},
    {B_TIMED_OUT, "Operation timed out"},
    {B_INTERRUPTED, "Interrupted system call"},
    {B_WOULD_BLOCK, "Operation would block"},
    {B_BUSY, "Device busy"},
    {B_NOT_ALLOWED, "Operation not allowed"},
    {B_UNSUPPORTED, "Operation not supported"},
    {B_BAD_PORT_ID, "Bad port ID"},
    {B_BAD_HANDLER, "Bad handler"},
    {B_BAD_THREAD_ID, "Bad thread ID"},
    {B_DUPLICATE_REPLY, "Duplicate reply"},
    {B_ENTRY_NOT_FOUND, "No such file or directory"},
    {B_FILE_ERROR, "Invalid file descriptor"},
    {B_IS_A_DIRECTORY, "Is a directory"},
    {B_NOT_A_DIRECTORY, "Not a directory"},
    {B_NO_TRANSLATOR, "No translator found"},
    {B_ILLEGAL_DATA, "Illegal data"},
    {B_NO_INIT, "Object not initialized"},
    {B_NO_DISPLAY, "No display available"},
};

}  // namespace

const char* strerror(status_t code) {
    for (const ErrorText& entry : kErrorTexts) {
        if (entry.code == code)
            return entry.text;
    }
    // The cast selects the C library's overload; passing the status_t itself would call this
    // function again without end.
    return ::strerror(static_cast<int>(code));
}
