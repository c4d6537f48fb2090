#include "XlibHandlers.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace backend {

namespace {

XErrorHandler earlierErrorHandler = nullptr;

// Nothing can be shown or saved any more, and the exit handlers would only talk to the dead
// connection again: write the line with a plain write() and leave without them.
[[noreturn]] int OnConnectionLost(Display* display) {
    char line[256];
    int length = std::snprintf(line, sizeof line, "%s: lost the connection to the display %s\n",
                               program_invocation_short_name, XDisplayString(display));
    size_t size = std::min(static_cast<size_t>(std::max(length, 0)), sizeof line - 1);
    if (write(STDERR_FILENO, line, size) < 0) {
        // Standard error is gone as well: there is nobody left to tell.
    }
    _exit(1);
}

int OnProtocolError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return earlierErrorHandler != nullptr ? earlierErrorHandler(display, error) : 0;
}

}  // namespace

void InstallXlibHandlers() {
    XSetIOErrorHandler(OnConnectionLost);
    XErrorHandler previous = XSetErrorHandler(OnProtocolError);
    // Installed again, it must not end up calling itself.
    if (previous != OnProtocolError)
        earlierErrorHandler = previous;
}

}  // namespace backend
