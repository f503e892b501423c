// Level 9, the night market, as it plays, headless: scene load time with and without the
// navigation mesh cache, per-frame and per-fixed-step CPU cost (median and worst of 600
// frames) at its busiest moment, and peak memory. The busiest moment is the fight in the
// market: the player among the stalls with all four enforcers on it, while the cross
// street's traffic drives, the rain falls and the lamps flicker.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel9 = 10;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

// One load, the first frame's start steps included; `cached` keeps the navigation mesh
// baked by an earlier load, otherwise the cache folder is cleared first.
void load(benchmark::State& state, bool cached) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zn-bench-level9-load";
    {
        auto warm = zn::bench::platformEngine(dir.string());  // bakes the cache once
        std::string err;
        if (!warm->scenes().loadNow(kLevel9, &err)) state.SkipWithError(err.c_str());
    }
    for (auto _ : state) {
        if (!cached) std::filesystem::remove_all(dir / "navcache");
        auto engine = zn::bench::platformEngine(dir.string());
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(kLevel9, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void BM_Level9LoadCached(benchmark::State& state) { load(state, true); }
void BM_Level9LoadBaking(benchmark::State& state) { load(state, false); }
BENCHMARK(BM_Level9LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Level9LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level9MarketFight(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level9";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel9, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // Into the lane, in front of the enforcers: they see the player and close in.
    if (zn::Object* player = engine->scenes().find("zanterMale")) player->transform().setPosition(zn::Vec3(0, 0, -1));
    for (int i = 0; i < 120; ++i) engine->frame(1 / 60.f);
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
BENCHMARK(BM_Level9MarketFight)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
