// The SDL backend's answers to Xlib's two fatal handlers, whose defaults end the program
// through exit(). Private to the SDL backend.
#pragma once

namespace backend {

// Main thread, before SDL opens the display: SDL chains its own handler of errors in front
// of these and puts them back when it shuts down. Process-wide from then on.
// - A lost connection to the X server ends the process at once with one line on standard
//   error and exit status 1: exit()'s handlers would tear SDL down on the dead connection
//   and abort or spin.
// - BadWindow for an event sent to a window is ignored: SDL wakes its event wait from other
//   threads with an event sent to one of its windows over a second connection, and a window
//   destroyed meanwhile makes the wake-up fail, at the latest when SDL closes that
//   connection. Every other error goes on to the handler that was there before.
void InstallXlibHandlers();

}  // namespace backend
