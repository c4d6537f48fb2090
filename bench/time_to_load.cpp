// Starts the viewer with many pictures and watches the X screen as a person would: the time
// until a pixel first shows one of the pictures (the first frame on screen), and the time
// until a top-level window bears a name (the viewer names the active frame, so the last
// picture's name says that every frame is in; the name may come before the pixels reach the
// screen). Prints both in seconds on one line, then ends the program. Polls about every
// millisecond.
// Usage: time-to-load X Y RRGGBB[,RRGGBB...] TOLERANCE NAME TIMEOUT-SECONDS PROGRAM [ARGUMENT]...
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

bool Near(unsigned long pixel, unsigned long want, int tolerance) {
    for (int shift = 0; shift <= 16; shift += 8) {
        const int a = int((pixel >> shift) & 0xff), b = int((want >> shift) & 0xff);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

std::vector<unsigned long> Colours(const char* list) {
    std::vector<unsigned long> colours;
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ','))
        colours.push_back(std::strtoul(item.c_str(), nullptr, 16));
    return colours;
}

bool ShowsOneOf(Display* display, Window root, int x, int y,
                const std::vector<unsigned long>& colours, int tolerance) {
    XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    for (unsigned long colour : colours) {
        if (Near(pixel, colour, tolerance))
            return true;
    }
    return false;
}

bool SomeWindowIsNamed(Display* display, Window root, const char* name) {
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; i++) {
        char* windowName = nullptr;
        if (XFetchName(display, children[i], &windowName) && windowName != nullptr) {
            found = std::strcmp(windowName, name) == 0;
            XFree(windowName);
        }
    }
    if (children != nullptr)
        XFree(children);
    return found;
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

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr,
                     "usage: %s X Y RRGGBB[,RRGGBB...] TOLERANCE NAME TIMEOUT-SECONDS PROGRAM "
                     "[ARGUMENT]...\n",
                     argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const std::vector<unsigned long> colours = Colours(argv[3]);
    const int tolerance = std::atoi(argv[4]);
    const char* name = argv[5];
    const double timeout = std::atof(argv[6]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    const Window root = DefaultRootWindow(display);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[7], argv + 7);
        _exit(127);
    }
    double firstShown = -1, allIn = -1;
    while ((firstShown < 0 || allIn < 0) && SecondsSince(start) < timeout) {
        if (firstShown < 0 && ShowsOneOf(display, root, x, y, colours, tolerance))
            firstShown = SecondsSince(start);
        if (allIn < 0 && SomeWindowIsNamed(display, root, name))
            allIn = SecondsSince(start);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EndChild(child);
    XCloseDisplay(display);
    if (firstShown < 0 || allIn < 0) {
        std::fprintf(stderr, "%s: %s did not appear within %g s\n", argv[0],
                     firstShown < 0 ? "a picture" : "the name", timeout);
        return 1;
    }
    std::printf("%.4f %.4f\n", firstShown, allIn);
    return 0;
}
