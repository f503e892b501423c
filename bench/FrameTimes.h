#pragma once
// What a headless frame and a fixed step of a level cost, measured one way in every level
// benchmark. Each round runs a 0.02 s frame (exactly one fixed step), the same frame paused
// (no fixed step) and a 1/60 s frame; one fixed step costs the difference of the first two.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"

namespace zn::bench {

struct FrameTimes {
    std::vector<double> frame, fixedFrame, pausedFrame;  // milliseconds

    void measureRound(Engine& engine) {
        using Clock = std::chrono::steady_clock;
        auto ms = [](Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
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
    }

    static double percentile(std::vector<double> v, double p) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[size_t(p * double(v.size() - 1))];
    }

    // The counters every level benchmark reports, with the process's peak memory.
    void report(benchmark::State& state) const {
        state.counters["frame_median_ms"] = percentile(frame, 0.5);
        state.counters["frame_worst_ms"] = percentile(frame, 1.0);
        state.counters["fixed_step_median_ms"] = percentile(fixedFrame, 0.5) - percentile(pausedFrame, 0.5);
        state.counters["fixed_step_worst_ms"] = percentile(fixedFrame, 1.0) - percentile(pausedFrame, 0.5);
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        state.counters["peak_rss_MB"] = double(ru.ru_maxrss) / 1024.0;
    }
};

}  // namespace zn::bench
