// pictavo-decode: the kit's image decoding helper. Programs on the kit start it with a
// control socket as descriptor 3 (see DecodeProtocol.h); run any other way it only says
// what it is.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>

#include "DecodeProtocol.h"
#include "DecodeServer.h"
#include "Sandbox.h"

// What a sanitizer build's leak checker is not to report at the server's exit: fontconfig's
// configuration and caches, which pango's font map keeps for the rest of the process once the
// server has warmed the SVG loader up on a picture with text. The hook is LeakSanitizer's own
// and is only called in such a build.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    struct stat control;
    if (argc != 1 || fstat(decode_protocol::kServerControlFd, &control) != 0 ||
        !S_ISSOCK(control.st_mode)) {
        std::fprintf(stderr,
                     "%s: the image decoding helper of programs on the kit; they start it "
                     "themselves\n",
                     argv[0]);
        return 2;
    }
    sandbox::SilenceLibraryMessages();
    // A child whose program gave up on it gets EPIPE for its result, and ends.
    signal(SIGPIPE, SIG_IGN);
    return DecodeServer(decode_protocol::kServerControlFd).Run();
}
