#include "DisplayLoss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace backend {

namespace {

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

}  // namespace

void EndProcessWhenDisplayIsLost() {
    XSetIOErrorHandler(OnConnectionLost);
}

}  // namespace backend
