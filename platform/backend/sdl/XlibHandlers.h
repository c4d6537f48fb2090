// What happens when the X server goes away under a running program: Xlib's own handler
// calls exit(), whose handlers then tear down SDL on the dead connection and abort or spin.
// Private to the SDL backend.
#pragma once

namespace backend {

// From then on, a lost connection to the X server ends the process at once with one line
// on standard error and exit status 1. Main thread, after SDL has opened the display.
void EndProcessWhenDisplayIsLost();

}  // namespace backend
