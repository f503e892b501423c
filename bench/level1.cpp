// Level 1 as it plays, headless: scene load time, per-frame and per-fixed-step CPU cost
// (median and worst of 600 frames) and peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/Options.h"
#include "bench/BenchEngine.h"
#include "app/Platform.h"
#include "engine/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

void BM_Level1Load(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level1-load";
    for (auto _ : state) {
        auto engine = zn::bench::platformEngine(dir);
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(2, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);  // Start steps run in the first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_Level1Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level1Frames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level1";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(2, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade: actors at work
    std::vector<double> frame, fixedFrame, pausedFrame;
    for (auto _ : state) {
        frame.clear();
        fixedFrame.clear();
        pausedFrame.clear();
        for (int i = 0; i < 600; ++i) {
            // A 0.02 s frame holds exactly one fixed step; the same frame paused holds none,
            // so the difference is what one fixed step costs.
            auto t0 = Clock::now();
            engine->frame(0.02f);
            fixedFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            engine->time().timeScale = 0;
            t0 = Clock::now();
            engine->frame(0.02f);
            pausedFrame.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            engine->time().timeScale = 1;
            t0 = Clock::now();
            engine->frame(1 / 60.f);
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
BENCHMARK(BM_Level1Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
