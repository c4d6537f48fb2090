// Peak resident memory of the pictavo program run headless (PICTAVO_SCREENSHOT), against
// the pixels of the bitmaps it must hold: one 4000 x 3000 JPEG (48 MB of pixels, goal: at
// most 25 MB more) and 20 JPEGs of 2000 x 1500 (240 MB, goal: at most 30 MB more). A run
// without pictures shows what the program needs of its own. The figure is the kernel's
// high-water mark of the program's resident set, taken by the peak-rss helper.
// A third comparison opens one 4000 x 3000 picture tagged EXIF orientation 6 in each way
// the kit decodes, against the same picture untagged: turning it must cost at most 2 MB
// (a band of its rows is 512 KB), never a second copy (48 MB).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchPhotos.h"

extern char** environ;

namespace {

constexpr double kMegabyte = 1e6;

// The program's peak resident set in bytes, or -1 when it did not run to a clean end.
double PeakResidentBytes(const std::vector<std::string>& paths, const std::string& folder) {
    std::vector<std::string> arguments = {PEAK_RSS_HELPER, PICTAVO_PROGRAM};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = {"PICTAVO_SCREENSHOT=" + folder + "/shot.png"};
    for (char** variable = environ; *variable != nullptr; variable++) {
        if (std::string(*variable).rfind("PICTAVO_SCREENSHOT=", 0) != 0)
            environment.push_back(*variable);
    }
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    const std::string result = folder + "/peak";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, result.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    const std::vector<uint8> text = bench::ReadWholeFile(result);
    return std::stod(std::string(text.begin(), text.end()));
}

void Measure(benchmark::State& state, const bench::PhotoFolder& photos, double pixelBytes,
             double boundBytes, const char* label) {
    for (auto _ : state) {
        const double alone = PeakResidentBytes({}, photos.Folder());
        const double peak = PeakResidentBytes(photos.Paths(), photos.Folder());
        if (alone < 0 || peak < 0) {
            state.SkipWithError("the program did not run");
            return;
        }
        const double over = peak - pixelBytes;
        state.counters["peak_MB"] = peak / kMegabyte;
        state.counters["pixels_MB"] = pixelBytes / kMegabyte;
        state.counters["over_pixels_MB"] = over / kMegabyte;
        state.counters["without_pictures_MB"] = alone / kMegabyte;
        state.counters["bound_MB"] = boundBytes / kMegabyte;
        state.counters["within_bound"] = over <= boundBytes ? 1 : 0;
        std::printf(
            "%s: peak %.1f MB = pixels %.1f MB + %.1f MB (goal <= +%.0f MB); without "
            "pictures %.1f MB\n",
            label, peak / kMegabyte, pixelBytes / kMegabyte, over / kMegabyte,
            boundBytes / kMegabyte, alone / kMegabyte);
    }
}

void BM_OneLargeJpeg(benchmark::State& state) {
    const bench::PhotoFolder photos(1, 4000, 3000, bench::PhotoFormat::Jpeg);
    Measure(state, photos, 4000.0 * 3000 * 4, 25 * kMegabyte, "one 4000 x 3000 JPEG");
}

void BM_TwentyJpegs(benchmark::State& state) {
    const bench::PhotoFolder photos(20, 2000, 1500, bench::PhotoFormat::Jpeg);
    Measure(state, photos, 20 * 2000.0 * 1500 * 4, 30 * kMegabyte, "20 JPEGs of 2000 x 1500");
}

// A way of decoding, and its picture encoded with an orientation tag (0 for none).
struct TurningWay {
    const char* name;
    const char* extension;
    Bytes (*encode)(const RgbaImage& image, int tag);
};

Bytes EncodeTaggedPng(const RgbaImage& image, int tag, bool interlaced, bool exifAfterImageData) {
    PngOptions options;
    options.exifOrientation = tag;
    options.interlaced = interlaced;
    options.exifAfterImageData = exifAfterImageData;
    return EncodePng(image, options);
}

const TurningWay kTurningWays[] = {
    {"JPEG", ".jpg", [](const RgbaImage& image, int tag) { return EncodeJpeg(image, 90, tag); }},
    {"PNG", ".png",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, false, false); }},
    {"PNG, eXIf after the image data", ".png",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, false, true); }},
    {"interlaced PNG", ".png",
     [](const RgbaImage& image, int tag) { return EncodeTaggedPng(image, tag, true, false); }},
    {"TIFF (the helper process)", ".tif",
     [](const RgbaImage& image, int tag) { return EncodeTiff(image, tag); }},
};

void BM_TurnedPictures(benchmark::State& state) {
    const bench::PhotoFolder folder(0, 0, 0, bench::PhotoFormat::Jpeg);
    const RgbaImage image = SunsetLandscape(4000, 3000, 1);
    for (auto _ : state) {
        for (const TurningWay& way : kTurningWays) {
            double peaks[2];
            for (int turned = 0; turned < 2; turned++) {
                const std::string path = folder.Folder() + "/picture" + way.extension;
                if (!WriteFile(path, way.encode(image, turned ? 6 : 0))) {
                    state.SkipWithError("cannot write the picture");
                    return;
                }
                peaks[turned] = PeakResidentBytes({path}, folder.Folder());
            }
            if (peaks[0] < 0 || peaks[1] < 0) {
                state.SkipWithError("the program did not run");
                return;
            }
            const double extra = peaks[1] - peaks[0];
            std::printf(
                "%s: peak untagged %.1f MB, tagged 6 %.1f MB, turned - untagged = %+.1f MB "
                "(goal <= +2 MB)\n",
                way.name, peaks[0] / kMegabyte, peaks[1] / kMegabyte, extra / kMegabyte);
        }
    }
}

BENCHMARK(BM_OneLargeJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TurnedPictures)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TwentyJpegs)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
