// Loading a folder of many small pictures in the viewer's main window, as the program opens
// the files it is given: 1,000 and 4,000 PNGs of 64 x 48, every tenth broken, from the
// references message until every frame is in and the window is idle. The load is judged by
// how it grows: 4,000 files may take at most 4.5 times what 1,000 take (linear, with room
// for the caches that 4,000 frames outgrow). Beside each load: the same frames added in one
// batch around bitmaps of the pictures' size (the window's part of the work without the
// files, the workers and the hand-overs), and the longest the window kept a caller waiting
// for its lock during the load, which is how long input waited at worst.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchPhotos.h"
#include "BenchSupport.h"
#include "ViewerDesks.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32 kWidth = 64, kHeight = 48;
constexpr int kRounds = 5;
constexpr double kBound = 4.5;

// `count` small PNGs, every tenth cut in half.
class SmallFiles {
public:
    explicit SmallFiles(int count) : pictures(count, kWidth, kHeight, bench::PhotoFormat::Png) {
        for (size_t i = 9; i < pictures.Paths().size(); i += 10) {
            const std::string& path = pictures.Paths()[i];
            std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
        }
    }
    const std::vector<std::string>& Paths() const { return pictures.Paths(); }
    // The bounds of the pictures that open, first to last.
    std::vector<BRect> Contents() const {
        std::vector<BRect> contents;
        for (size_t i = 0; i < Paths().size(); i++) {
            if (i % 10 != 9)
                contents.push_back(BRect(0, 0, kWidth - 1, kHeight - 1));
        }
        return contents;
    }

private:
    bench::PhotoFolder pictures;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Takes and lets go of the window's lock every millisecond while it lives, keeping the
// longest wait.
class LockProbe {
public:
    explicit LockProbe(BWindow* window)
        : thread([this, window] {
              while (!stop) {
                  const Clock::time_point asked = Clock::now();
                  window->Lock();
                  window->Unlock();
                  longest = std::max(longest.load(), SecondsSince(asked));
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~LockProbe() {
        stop = true;
        thread.join();
    }
    double Longest() const { return longest; }

private:
    std::atomic<bool> stop = false;
    std::atomic<double> longest = 0;
    std::thread thread;
};

struct Load {
    double seconds = 0;
    double longestWait = 0;
    int32 frames = 0;
};

Load OpenAll(const SmallFiles& files) {
    bench::ViewerDesk desk;
    Load load;
    {
        LockProbe probe(desk.window);
        const Clock::time_point start = Clock::now();
        desk.Open(files.Paths());
        load.seconds = SecondsSince(start);
        load.longestWait = probe.Longest();
    }
    desk.window->Lock();
    load.frames = desk.client->CountMDIViews();
    desk.window->Unlock();
    return load;
}

double AddInOneBatch(const SmallFiles& files) {
    bench::ViewerDesk desk;
    const Clock::time_point start = Clock::now();
    desk.AddBitmapFrames(files.Contents());
    return SecondsSince(start);
}

struct Row {
    Load load;
    double oneBatch = 0;
};

// The medians of rounds that take turns between the load and the baseline.
Row Measure(const SmallFiles& files) {
    std::vector<double> loads, waits, batches;
    Row row;
    for (int round = 0; round < kRounds; round++) {
        const Load load = OpenAll(files);
        loads.push_back(load.seconds);
        waits.push_back(load.longestWait);
        row.load.frames = load.frames;
        batches.push_back(AddInOneBatch(files));
    }
    row.load.seconds = bench::Median(loads);
    row.load.longestWait = bench::Median(waits);
    row.oneBatch = bench::Median(batches);
    return row;
}

void Print(int count, const Row& row) {
    std::printf(
        "%d files: all %d frames in %.1f ms; the same frames added in one batch %.1f ms "
        "(%.2f x); the longest wait for the window's lock during the load %.1f ms\n",
        count, row.load.frames, row.load.seconds * 1e3, row.oneBatch * 1e3,
        row.load.seconds / row.oneBatch, row.load.longestWait * 1e3);
}

void BM_LoadingManySmallFilesGrowsLinearly(benchmark::State& state) {
    static bench::OffscreenKit kit("application/x-vnd.viewer-load-bench");
    const SmallFiles thousand(1000), fourThousand(4000);
    for (auto _ : state) {
        const Row small = Measure(thousand), large = Measure(fourThousand);
        if (small.load.frames != 900 || large.load.frames != 3600) {
            state.SkipWithError("not every picture opened");
            return;
        }
        const double ratio = large.load.seconds / small.load.seconds;
        state.counters["load_1000_ms"] = small.load.seconds * 1e3;
        state.counters["load_4000_ms"] = large.load.seconds * 1e3;
        state.counters["one_batch_1000_ms"] = small.oneBatch * 1e3;
        state.counters["one_batch_4000_ms"] = large.oneBatch * 1e3;
        state.counters["longest_wait_4000_ms"] = large.load.longestWait * 1e3;
        state.counters["ratio"] = ratio;
        state.counters["bound"] = kBound;
        state.counters["within_bound"] = ratio <= kBound ? 1 : 0;
        Print(1000, small);
        Print(4000, large);
        std::printf("4000 files / 1000 files = %.2f (goal <= %.1f; medians of %d)\n", ratio,
                    kBound, kRounds);
    }
}

BENCHMARK(BM_LoadingManySmallFilesGrowsLinearly)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
