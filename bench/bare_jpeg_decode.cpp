// The baseline of opening many photographs: the seconds that TurboJPEG alone takes to decode
// the files, each read whole and decoded into 32-bit pixels in the kit's pixel memory, with
// the viewer's decoding settings (whole size, accurate DCT, smooth upsampling), a
// decompressor for each thread: one handle must not serve two at once.
// Where the pixels go:
//   --keep     kept, as the viewer keeps its pictures, until they would take more than the
//              viewer's memory budget (KIT_IMAGE_MEMORY_MB, or its default); then the oldest
//              kept ones go and the next picture is decoded into their memory, as the viewer
//              decodes into the memory of the pictures its budget drops
//   --reuse    let go at once, the mapping kept for the next picture: from the second picture
//              on, every one is decoded into memory touched already
//   (neither)  let go at once, each picture decoded into a mapping of its own
// By default one after another on this thread, printing the sum of their times; with
// --threads N on N threads at once, each taking the next file, printing the time until the
// last is done. Prints seconds.
// Usage: bare-jpeg-decode [--keep | --reuse] [--threads N] FILE...
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "BenchPhotos.h"
#include "MemoryBudget.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The decoded pictures kept within a budget, the oldest dropped first; what is on its way
// counts in it too, as in the viewer's cache.
class KeptPictures {
public:
    explicit KeptPictures(size_t givenBudget) : budget(givenBudget) {}

    // Drops the oldest pictures until `length` more bytes fit, and counts them as on their way.
    void MakeRoom(size_t length) {
        std::lock_guard lock(guard);
        while (!kept.empty() && keptBytes + onTheirWay + length > budget) {
            keptBytes -= kept.front().length;
            kept.pop_front();
        }
        onTheirWay += length;
    }
    void Keep(bench::Pixels pixels, size_t length) {
        std::lock_guard lock(guard);
        onTheirWay -= length;
        kept.push_back(Kept{std::move(pixels), length});
        keptBytes += length;
    }

private:
    struct Kept {
        bench::Pixels pixels;
        size_t length;
    };

    const size_t budget;
    std::mutex guard;
    std::deque<Kept> kept;
    size_t keptBytes = 0;
    size_t onTheirWay = 0;
};

// Null when the pictures are let go at once.
KeptPictures* keeping = nullptr;

bool Decode(const char* path) {
    thread_local const tjhandle decoder = tjInitDecompress();
    const std::vector<uint8> jpeg = bench::ReadWholeFile(path);
    int width, height, subsampling, colorspace;
    if (tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                            &colorspace) != 0)
        return false;
    const size_t length = size_t(width) * height * 4;
    if (keeping != nullptr)
        keeping->MakeRoom(length);
    bench::Pixels pixels(length);
    const bool decoded = tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.get(), width,
                                       width * 4, height, TJPF_BGRA, 0) == 0;
    if (keeping != nullptr)
        keeping->Keep(std::move(pixels), length);
    return decoded;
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
    const size_t budget = size_t(MemoryBudget());
    std::unique_ptr<KeptPictures> kept;
    if (argc > 1 && std::strcmp(argv[1], "--keep") == 0) {
        kept = std::make_unique<KeptPictures>(budget);
        keeping = kept.get();
        pixel_memory::KeepReleased(budget);
        first = 2;
    } else if (argc > 1 && std::strcmp(argv[1], "--reuse") == 0) {
        pixel_memory::KeepReleased(budget);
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
