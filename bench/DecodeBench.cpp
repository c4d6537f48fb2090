// Decoding through the translator roster against the bare decoders, in one run: 20 JPEGs
// and 20 PNGs of 2000 × 1500, made at start-up in a temporary folder. Each iteration
// decodes all 20 files from disk into fresh 32-bit pixels, as a viewer opening them does.
// The baselines do only that with TurboJPEG or libpng (file read, header, allocation,
// decode into blue-green-red-alpha); the roster adds its file stream, content sniffing,
// header checks and the bitmap. Judged by the printed ratios, roster / bare (goal ≤ 1.1).
// A third comparison decodes the same JPEGs tagged with each EXIF orientation, 1 to 8,
// through the roster, against their untagged twins: turning them as they are decoded should
// cost little, and orientation 1 (tagged, nothing to turn) is the control.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchPhotos.h"
#include "BitmapStream.h"
#include "File.h"
#include "ImageWriters.h"
#include "Patterns.h"
#include "TranslatorRoster.h"

namespace {

constexpr int kImageCount = 20;
constexpr int32 kWidth = 2000;
constexpr int32 kHeight = 1500;
constexpr int kOrientations = 8;

class BenchImages {
public:
    BenchImages() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "decode-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        folder_ = pattern;
        for (int i = 0; i < kImageCount; i++) {
            const RgbaImage image = i % 2 == 0 ? SunsetLandscape(kWidth, kHeight, uint32(i))
                                               : MountainLake(kWidth, kHeight, uint32(i));
            jpegs_.push_back(Write("photo-" + std::to_string(i) + ".jpg", EncodeJpeg(image, 90)));
            for (int orientation = 1; orientation <= kOrientations; orientation++)
                turnedJpegs_[orientation - 1].push_back(
                    Write("turned-" + std::to_string(orientation) + "-" + std::to_string(i) +
                              ".jpg",
                          EncodeJpeg(image, 90, orientation)));
            pngs_.push_back(Write("photo-" + std::to_string(i) + ".png", EncodePng(image)));
        }
    }
    ~BenchImages() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    const std::vector<std::string>& Jpegs() const { return jpegs_; }
    // The JPEGs tagged EXIF orientation `orientation` (1 to 8).
    const std::vector<std::string>& TurnedJpegs(int orientation) const {
        return turnedJpegs_[size_t(orientation - 1)];
    }
    const std::vector<std::string>& Pngs() const { return pngs_; }

private:
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::string path = folder_ + "/" + name;
        if (bytes.empty() || !WriteFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            std::exit(1);
        }
        return path;
    }

    std::string folder_;
    std::vector<std::string> jpegs_;
    std::vector<std::string> turnedJpegs_[kOrientations];
    std::vector<std::string> pngs_;
};

const BenchImages& Images() {
    static const BenchImages images;
    return images;
}

// One decoding through the roster, from the file on disk to a detached bitmap.
bool DecodeWithRoster(const std::string& path) {
    BFile file(path.c_str(), B_READ_ONLY);
    BBitmapStream stream;
    if (BTranslatorRoster::Default()->Translate(&file, nullptr, nullptr, &stream,
                                                B_TRANSLATOR_BITMAP) != B_OK)
        return false;
    BBitmap* bitmap = nullptr;
    stream.DetachBitmap(&bitmap);
    benchmark::DoNotOptimize(bitmap->Bits());
    delete bitmap;
    return true;
}

// The bare decoders, keeping nothing: each picture is freed as soon as it is made.
bool DecodeWithTurboJpeg(const std::string& path) {
    bench::Pixels pixels = bench::BareDecodeJpeg(path);
    benchmark::DoNotOptimize(pixels.get());
    return pixels != nullptr;
}

bool DecodeWithLibpng(const std::string& path) {
    bench::Pixels pixels = bench::BareDecodePng(path);
    benchmark::DoNotOptimize(pixels.get());
    return pixels != nullptr;
}

typedef bool (*Decoder)(const std::string& path);

// Times the roster on `files` and the baseline on `baselineFiles` file by file, taking
// turns at going first, so that drift in the machine's speed and warm caches fall on both
// alike. The iteration time is both together; the counters give each side's time per file
// and their ratio.
void CompareDecoders(benchmark::State& state, const std::vector<std::string>& files,
                     Decoder baseline, const std::vector<std::string>& baselineFiles) {
    using Clock = std::chrono::steady_clock;
    Clock::duration rosterTime{}, baselineTime{};
    bool rosterFirst = true;
    for (auto _ : state) {
        for (size_t i = 0; i < files.size(); i++) {
            for (int turn = 0; turn < 2; turn++) {
                const bool roster = (turn == 0) == rosterFirst;
                const Clock::time_point start = Clock::now();
                if (!(roster ? DecodeWithRoster(files[i]) : baseline(baselineFiles[i]))) {
                    state.SkipWithError("a decoder failed");
                    return;
                }
                (roster ? rosterTime : baselineTime) += Clock::now() - start;
            }
            rosterFirst = !rosterFirst;
        }
    }
    const double decodings = double(state.iterations()) * double(files.size());
    const auto milliseconds = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() / decodings;
    };
    state.counters["roster_ms"] = milliseconds(rosterTime);
    state.counters["baseline_ms"] = milliseconds(baselineTime);
    state.counters["ratio"] = double(rosterTime.count()) / double(baselineTime.count());
}

void BM_JpegRosterVersusTurboJpeg(benchmark::State& state) {
    CompareDecoders(state, Images().Jpegs(), DecodeWithTurboJpeg, Images().Jpegs());
}

void BM_TurnedJpegVersusItsTwin(benchmark::State& state) {
    CompareDecoders(state, Images().TurnedJpegs(int(state.range(0))), DecodeWithRoster,
                    Images().Jpegs());
}

void BM_PngRosterVersusLibpng(benchmark::State& state) {
    CompareDecoders(state, Images().Pngs(), DecodeWithLibpng, Images().Pngs());
}

BENCHMARK(BM_JpegRosterVersusTurboJpeg)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PngRosterVersusLibpng)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_TurnedJpegVersusItsTwin)
    ->DenseRange(1, kOrientations)
    ->ArgName("orientation")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

std::string NameWithArguments(const benchmark::BenchmarkName& name) {
    return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// Keeps the median ratio of each comparison for the lines printed at the end.
class RatioCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto ratio = run.counters.find("ratio");
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                ratio != run.counters.end())
                medians_[NameWithArguments(run.run_name)] = ratio->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio(const char* label, const char* benchmark) const {
        const auto found = medians_.find(benchmark);
        if (found != medians_.end())
            std::printf("%s = %.3f (goal <= 1.1)\n", label, found->second);
    }

private:
    std::map<std::string, double> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Images();  // writes the files before anything is timed
    RatioCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("JPEG: roster / bare decoder", "BM_JpegRosterVersusTurboJpeg");
    reporter.PrintRatio("PNG: roster / bare decoder", "BM_PngRosterVersusLibpng");
    for (int orientation = 1; orientation <= kOrientations; orientation++) {
        const std::string label = "JPEG tagged EXIF orientation " + std::to_string(orientation) +
                                  ": roster / its unturned twin";
        const std::string benchmark =
            "BM_TurnedJpegVersusItsTwin/orientation:" + std::to_string(orientation);
        reporter.PrintRatio(label.c_str(), benchmark.c_str());
    }
    benchmark::Shutdown();
    return 0;
}
