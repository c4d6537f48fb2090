// Starts a program and measures how long it takes until a pixel of the X screen shows a
// colour: the time from start to a picture on screen, as a person sees it. Polls the root
// window's pixel about every millisecond, prints the seconds, then ends the program. With
// --hold SECONDS the program runs that much longer once the pixel shows, for the work that
// follows the first picture, and the program's peak resident memory in bytes is printed
// after the seconds.
// Usage: time-to-pixel [--hold SECONDS] X Y RRGGBB TOLERANCE TIMEOUT-SECONDS PROGRAM [ARGUMENT]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Asks the program to end, and makes it if it does not within two seconds; its peak
// resident memory in bytes.
long long EndChild(pid_t child) {
    rusage usage{};
    kill(child, SIGTERM);
    for (int i = 0; i < 200; i++) {
        if (wait4(child, nullptr, WNOHANG, &usage) == child)
            return static_cast<long long>(usage.ru_maxrss) * 1024;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    wait4(child, nullptr, 0, &usage);
    return static_cast<long long>(usage.ru_maxrss) * 1024;
}

}  // namespace

int main(int argc, char** argv) {
    const char* self = argv[0];
    double hold = -1;
    if (argc > 2 && std::strcmp(argv[1], "--hold") == 0) {
        hold = std::atof(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 7) {
        std::fprintf(stderr,
                     "usage: %s [--hold SECONDS] X Y RRGGBB TOLERANCE TIMEOUT-SECONDS PROGRAM "
                     "[ARGUMENT]...\n",
                     self);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const unsigned long want = std::strtoul(argv[3], nullptr, 16);
    const int tolerance = std::atoi(argv[4]);
    const double timeout = std::atof(argv[5]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", self);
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
    if (seconds >= 0 && hold > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(hold));
    const long long peak = EndChild(child);
    XCloseDisplay(display);
    if (seconds < 0) {
        std::fprintf(stderr, "%s: the colour did not appear within %g s\n", self, timeout);
        return 1;
    }
    if (hold >= 0)
        std::printf("%.4f %lld\n", seconds, peak);
    else
        std::printf("%.4f\n", seconds);
    return 0;
}
