// The pictavo program: an MDI image viewer. Every argument is an image file to open, except
// a lone --help or --version.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "DisplaySelection.h"
#include "PictavoApp.h"
#include "ScreenshotApp.h"
#include "StartupLoader.h"

namespace {

// The defaults named here are only text: changing the real ones means changing these lines as
// well.
constexpr const char* kUsage =
    "Usage: pictavo [FILE]...\n"
    "Shows each image FILE in a frame of its own inside one window.\n"
    "\n"
    "  --help     print this help and exit (only as the sole argument)\n"
    "  --version  print the version and exit (only as the sole argument)\n"
    "\n"
    "Environment:\n"
    "  PICTAVO_SCREENSHOT=FILE  run without a display: open the images, write the\n"
    "                           window to FILE as PNG and exit\n"
    "  KIT_MAX_IMAGE_PIXELS=N   refuse images of more than N pixels\n"
    "                           (default 268435456)\n"
    "  KIT_IMAGE_MEMORY_MB=N    keep at most N MiB of whole pictures and large copies;\n"
    "                           the others are decoded again when shown (default a\n"
    "                           quarter of the memory, at most 1024)\n";

// The fonts and the pictures load while SDL connects to the display, which takes longer
// than either.
int RunInteractive(int argc, char** argv) {
    // Declared before the application is made and destroyed after it is deleted, because the
    // application is given a pointer to it. When no display is found, the early return destroys
    // it, which cancels the decodings and joins the fonts' thread.
    CStartupLoader startup(argc, argv);
    if (select_display(display_kind::window_system) != B_OK) {
        std::fprintf(stderr,
                     "pictavo: no display available; set PICTAVO_SCREENSHOT=FILE to write the "
                     "window to a PNG file instead\n");
        return EXIT_FAILURE;
    }
    auto* app = new CPictavoApp();
    app->UseStartupImages(&startup);
    app->Run();
    delete app;
    return EXIT_SUCCESS;
}

int RunForScreenshot(const char* path, int argc, char** argv) {
    CStartupLoader startup(argc, argv);
    select_display(display_kind::offscreen);
    auto* app = new CScreenshotApp(path);
    app->UseStartupImages(&startup);
    app->Run();
    // Read before the delete, since the status lives in the application. Anything but B_OK fails
    // the run, including B_NO_INIT when it quit before writing.
    const bool written = app->WriteStatus() == B_OK;
    delete app;
    return written ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

// The two options are answered before a CStartupLoader exists, so they start no threads and need
// no display. With a second argument beside it, "--help" is taken as a file name.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return EXIT_SUCCESS;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("pictavo %s\n", PICTAVO_VERSION);
        return EXIT_SUCCESS;
    }
    const char* screenshot = std::getenv("PICTAVO_SCREENSHOT");
    // An empty PICTAVO_SCREENSHOT counts as unset and gives the interactive program.
    if (screenshot != nullptr && screenshot[0] != '\0')
        return RunForScreenshot(screenshot, argc, argv);
    return RunInteractive(argc, argv);
}
