// The baseline of a small PNG's start-up: the seconds that libpng alone takes to decode one
// file in a fresh process, read through a FILE, expanded to 32-bit blue, green, red and
// alpha or filler, into the kit's pixel memory, as the viewer's first picture is decoded.
// Prints seconds.
// Usage: bare-png-decode FILE
#include <chrono>
#include <cstdio>

#include "BenchPhotos.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const bench::Pixels pixels = bench::BareDecodePng(argv[1]);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (pixels == nullptr) {
        std::fprintf(stderr, "%s: %s cannot be decoded\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%.4f\n", seconds);
    return 0;
}
