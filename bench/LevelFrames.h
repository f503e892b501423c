#pragma once
// How a level plays frame by frame, for the level benchmarks: rounds of a 0.02 s frame
// (exactly one fixed step), the same frame paused (none, so the difference is what one
// fixed step costs) and a 60 Hz frame; the medians and worst cases go into the benchmark's
// counters with the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"

namespace zn::bench {

inline double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

struct FrameTimes {
    std::vector<double> frame, fixedFrame, pausedFrame;  // milliseconds
};

inline FrameTimes timeFrames(Engine& engine, int rounds = 600) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
    FrameTimes t;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = Clock::now();
        engine.frame(0.02f);
        t.fixedFrame.push_back(ms(t0));
        engine.time().timeScale = 0;
        t0 = Clock::now();
        engine.frame(0.02f);
        t.pausedFrame.push_back(ms(t0));
        engine.time().timeScale = 1;
        t0 = Clock::now();
        engine.frame(1 / 60.f);
        t.frame.push_back(ms(t0));
    }
    return t;
}

inline void reportFrames(benchmark::State& state, const FrameTimes& t) {
    state.counters["frame_median_ms"] = percentile(t.frame, 0.5);
    state.counters["frame_worst_ms"] = percentile(t.frame, 1.0);
    state.counters["fixed_step_median_ms"] = percentile(t.fixedFrame, 0.5) - percentile(t.pausedFrame, 0.5);
    state.counters["fixed_step_worst_ms"] = percentile(t.fixedFrame, 1.0) - percentile(t.pausedFrame, 0.5);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}

}  // namespace zn::bench
