// Checks, on a real X display, how the SDL backend leaves Xlib's protocol errors: an event
// sent to a window that is gone (what SDL's wake-up of its event wait meets when the window
// has just been destroyed) is let pass, and every other error still ends the program through
// SDL's and Xlib's handlers. Both hold again after the backend has been shut down and made
// anew. Prints PASS and exits 0, or says what failed and exits 1.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "Backend.h"

namespace {

bool Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return false;
}

// A window of its own that exists no more.
Window DestroyedWindow(Display* display) {
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(display, window);
    XSync(display, False);
    return window;
}

void SendTo(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

// In a child process with a connection of its own, so that the error may end it: mapping a
// window that is gone.
bool OtherErrorsStillEndTheProgram() {
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr)
            _exit(2);
        XMapWindow(display, DestroyedWindow(display));
        XSync(display, False);
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return Fail("could not run the child");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
        return Fail("BadWindow from XMapWindow did not end the program with status 1");
    return true;
}

bool CheckHandlers() {
    if (backend::Select(backend::Kind::Sdl) != B_OK)
        return Fail("SDL found no display");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return Fail("cannot open the display");
    SendTo(display, DestroyedWindow(display));
    XCloseDisplay(display);
    bool fatal = OtherErrorsStillEndTheProgram();
    backend::Shutdown();
    return fatal;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (!CheckHandlers())
        return 1;
    // SDL made again installs its handler again.
    if (!CheckHandlers())
        return 1;
    std::printf("PASS\n");
    return 0;
}
