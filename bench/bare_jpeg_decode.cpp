// The baseline of opening many photographs: the seconds that TurboJPEG alone takes to decode
// the files, each read whole, decoded into fresh 32-bit pixels in the kit's pixel memory and
// let go, as BareDecodeJpeg does, but with a decompressor for each thread: one handle must
// not serve two at once.
// By default one after another on this thread, printing the sum of their times; with
// --threads N on N threads at once, each taking the next file, printing the time until the
// last is done. With --reuse the kit's pixel memory keeps released mappings for the next
// picture, as the viewer has it while loading. Prints seconds.
// Usage: bare-jpeg-decode [--reuse] [--threads N] FILE...
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "BenchPhotos.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

bool Decode(const char* path) {
    thread_local const tjhandle decoder = tjInitDecompress();
    const std::vector<uint8> jpeg = bench::ReadWholeFile(path);
    int width, height, subsampling, colorspace;
    if (tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colorspace) != 0)
        return false;
    const bench::Pixels pixels(size_t(width) * height * 4);
    return tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.get(), width, width * 4, height,
                         TJPF_BGRA, 0) == 0;
}

// The sum of the decodings' times; negative when a file cannot be decoded.
double DecodeInTurn(const std::vector<const char*>& files) {
    double seconds = 0;
    for (const char* file : files) {
        const Clock::time_point start = Clock::now();
        if (!Decode(file))
            return -1;
        seconds += SecondsSince(start);
    }
    return seconds;
}

double DecodeTogether(const std::vector<const char*>& files, int threads) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> decoders;
    for (int i = 0; i < threads; i++) {
        decoders.emplace_back([&] {
            for (size_t file = next++; file < files.size(); file = next++) {
                if (!Decode(files[file]))
                    failed = true;
            }
        });
    }
    for (std::thread& decoder : decoders)
        decoder.join();
    return failed ? -1 : SecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1, threads = 0;
    if (argc > 1 && std::strcmp(argv[1], "--reuse") == 0) {
        pixel_memory::KeepReleased(size_t(1) << 30);
        first = 2;
    }
    if (argc > first + 1 && std::strcmp(argv[first], "--threads") == 0) {
        threads = std::atoi(argv[first + 1]);
        first += 2;
    }
    const std::vector<const char*> files(argv + first, argv + argc);
    const double seconds = threads > 0 ? DecodeTogether(files, threads) : DecodeInTurn(files);
    if (seconds < 0) {
        std::fprintf(stderr, "%s: a file cannot be decoded\n", argv[0]);
        return 1;
    }
    std::printf("%.4f\n", seconds);
    return 0;
}
