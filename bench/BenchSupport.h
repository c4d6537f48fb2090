// Shared by the benchmarks: interleaved timing of an operation against its baseline in the
// same run, so that the ratio they are judged by does not drift with the machine's load.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "Application.h"
#include "DisplaySelection.h"

namespace bench {

// The kit on its offscreen display, with the application the window benchmarks need.
struct OffscreenKit {
    explicit OffscreenKit(const char* signature) {
        select_display(display_kind::offscreen);
        application = std::make_unique<BApplication>(signature, 0, nullptr);
    }
    std::unique_ptr<BApplication> application;
};

struct Timing {
    double subject = 0;   // median seconds of the operation
    double baseline = 0;  // median seconds of the baseline
    double Ratio() const { return baseline > 0 ? subject / baseline : 0; }
};

inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// Runs both `rounds` times, alternating, and compares the medians of the seconds each run
// reports; for operations whose set-up must stay out of the time, each run times itself.
inline Timing CompareTimedMedians(const std::function<double()>& subject,
                                  const std::function<double()>& baseline, int rounds) {
    std::vector<double> subjects, baselines;
    for (int round = 0; round < rounds; round++) {
        subjects.push_back(subject());
        baselines.push_back(baseline());
    }
    return {Median(subjects), Median(baselines)};
}

// Seconds one call of `operation` takes, averaged over `repeat` calls.
inline double SecondsPerCall(const std::function<void()>& operation, int repeat = 1) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeat; i++)
        operation();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / repeat;
}

// Runs both `rounds` times, alternating, each round `repeat` calls, and compares medians.
inline Timing CompareMedians(const std::function<void()>& subject,
                             const std::function<void()>& baseline, int rounds, int repeat) {
    return CompareTimedMedians([&] { return SecondsPerCall(subject, repeat); },
                               [&] { return SecondsPerCall(baseline, repeat); }, rounds);
}

// Reports a comparison printed for what it shows, not judged by any bound.
inline void ReportUnjudged(benchmark::State& state, const Timing& timing) {
    state.counters["subject_us"] = timing.subject * 1e6;
    state.counters["baseline_us"] = timing.baseline * 1e6;
    state.counters["ratio"] = timing.Ratio();
}

// Reports the comparison and whether its ratio is within `bound`.
inline void Report(benchmark::State& state, const Timing& timing, double bound) {
    ReportUnjudged(state, timing);
    state.counters["bound"] = bound;
    state.counters["within_bound"] = timing.Ratio() <= bound ? 1 : 0;
}

}  // namespace bench
