#pragma once
// What the level benchmarks share: a level's load with or without the navigation mesh cache,
// and the frame and fixed-step cost of a level at a chosen moment (median and worst of 600
// frames) with the peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"

namespace zn::bench {

inline double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

// Times loading build index `index` into `dir` until its Start steps ran; without `cached`
// the folder (and its navigation mesh cache) is wiped first, so the mesh is baked.
inline void timeLevelLoad(benchmark::State& state, int index, const std::string& dir, bool cached) {
    using Clock = std::chrono::steady_clock;
    if (cached) {
        auto warm = platformEngine(dir);  // bakes the cache once
        std::string err;
        warm->scenes().loadNow(index, &err);
        warm->frame(1 / 60.f);
    }
    for (auto _ : state) {
        if (!cached) std::filesystem::remove_all(dir);
        auto engine = platformEngine(dir);
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(index, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);  // Start steps run in the first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

// Plays 600 frames of `engine` as it stands and reports their cost and the peak memory.
inline void measureLevelFrames(benchmark::State& state, Engine& engine) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> frame, fixedFrame, pausedFrame;
    for (auto _ : state) {
        for (int i = 0; i < 600; ++i) {
            // A 0.02 s frame holds exactly one fixed step; the same frame paused holds none,
            // so the difference is what one fixed step costs.
            auto t0 = Clock::now();
            engine.frame(0.02f);
            fixedFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            engine.time().timeScale = 0;
            t0 = Clock::now();
            engine.frame(0.02f);
            pausedFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            engine.time().timeScale = 1;
            t0 = Clock::now();
            engine.frame(1 / 60.f);
            frame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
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
