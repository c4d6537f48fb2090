// Starts a program and measures how long it takes until a pixel of the X screen shows a
// colour: the time from start to a picture on screen, as a person sees it. Polls the root
// window's pixel about every millisecond, prints the seconds, then ends the program.
// Usage: time-to-pixel X Y RRGGBB TOLERANCE TIMEOUT-SECONDS PROGRAM [ARGUMENT]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

bool Near(unsigned long pixel, unsigned long want, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xff), b = int((want >> shift) & 0xff);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

// Asks the program to end, and makes it if it does not within two seconds.
void EndChild(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 200; i++) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: %s X Y RRGGBB TOLERANCE TIMEOUT-SECONDS PROGRAM [ARGUMENT]...\n",
                     argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const unsigned long want = std::strtoul(argv[3], nullptr, 16);
    const int tolerance = std::atoi(argv[4]);
    const double timeout = std::atof(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const Window root = DefaultRootWindow(display);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[6], argv + 6);
        _exit(127);
    }
    double seconds = -1;
    while (std::chrono::duration<double>(Clock::now() - start).count() < timeout) {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        const bool shown = image != nullptr && Near(XGetPixel(image, 0, 0), want, tolerance);
        if (image != nullptr)
            XDestroyImage(image);
        if (shown) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EndChild(child);
    XCloseDisplay(display);
    if (seconds < 0) {
        std::fprintf(stderr, "%s: the colour did not appear within %g s\n", argv[0], timeout);
        return 1;
    }
    std::printf("%.4f\n", seconds);
    return 0;
}
