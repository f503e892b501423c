#pragma once
// What a level's frame benchmark reports: per-frame and per-fixed-step CPU cost (median and
// worst of `frames` frames) of an engine already at the moment to measure, and peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace zn::bench {

inline double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

// `afterFrame`, when given, runs after each measured frame (outside the timing): a benchmark
// that counts something of the moment, frame by frame.
inline void measureFrames(Engine& engine, benchmark::State& state, int frames = 600,
                          const std::function<void()>& afterFrame = {}) {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); };
    std::vector<double> frame, fixedFrame, pausedFrame;
    for (auto _ : state) {
        frame.clear();
        fixedFrame.clear();
        pausedFrame.clear();
        for (int i = 0; i < frames; ++i) {
            // A 0.02 s frame holds exactly one fixed step; the same frame paused holds none,
            // so the difference is what one fixed step costs.
            auto t0 = Clock::now();
            engine.frame(0.02f);
            fixedFrame.push_back(ms(t0));
            engine.time().timeScale = 0;
            t0 = Clock::now();
            engine.frame(0.02f);
            pausedFrame.push_back(ms(t0));
            engine.time().timeScale = 1;
            t0 = Clock::now();
            engine.frame(1 / 60.f);
            frame.push_back(ms(t0));
            if (afterFrame) afterFrame();
        }
    }
    state.counters["frame_median_ms"] = percentile(frame, 0.5);
    state.counters["frame_worst_ms"] = percentile(frame, 1.0);
    state.counters["fixed_step_median_ms"] = percentile(fixedFrame, 0.5) - percentile(pausedFrame, 0.5);
    state.counters["fixed_step_worst_ms"] = percentile(fixedFrame, 1.0) - percentile(pausedFrame, 0.5);
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
}

}  // namespace zn::bench
