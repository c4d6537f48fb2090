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

// Runs both `rounds` times, alternating, each round `repeat` calls, and compares medians.
inline Timing CompareMedians(const std::function<void()>& subject,
                             const std::function<void()>& baseline, int rounds, int repeat) {
    auto time = [repeat](const std::function<void()>& operation) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeat; i++)
            operation();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        return elapsed.count() / repeat;
    };
    std::vector<double> subjects, baselines;
    for (int round = 0; round < rounds; round++) {
        subjects.push_back(time(subject));
        baselines.push_back(time(baseline));
    }
    auto median = [](std::vector<double>& values) {
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {median(subjects), median(baselines)};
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
