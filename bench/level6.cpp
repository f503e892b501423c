// Level 6 as it plays, headless: scene load time with the navigation mesh baked afresh and
// from its cache, per-frame and per-fixed-step CPU cost (median and worst of 600 frames) at
// the level's busiest moment, and peak memory. The busy stretch: the player on the lot in
// the rocket nest's line (the nest firing on its beat), the crane's missile in the air, the
// guards at work, then the explosion cutscene's six blasts, the thrown crates and the fires.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel6 = 7;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

void load(benchmark::State& state, const std::string& dir, bool keepCache) {
    for (auto _ : state) {
        // Without the cache every load bakes the navigation mesh again.
        if (!keepCache) std::filesystem::remove_all(std::filesystem::path(dir) / "navcache");
        auto engine = zn::bench::platformEngine(dir);
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(kLevel6, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);  // Start steps run in the first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void BM_Level6LoadBaking(benchmark::State& state) {
    load(state, std::filesystem::temp_directory_path() / "zn-bench-level6-bake", false);
}
BENCHMARK(BM_Level6LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level6LoadCached(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level6-cache";
    {
        auto warm = zn::bench::platformEngine(dir);  // writes the cache the timed loads read
        std::string err;
        warm->scenes().loadNow(kLevel6, &err);
        warm->frame(1 / 60.f);
    }
    load(state, dir, true);
}
BENCHMARK(BM_Level6LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void switchOn(zn::Engine& e, const char* name) {
    if (zn::Object* o = e.scenes().find(name, true)) o->SetActive(true);
}

void BM_Level6BusiestFrames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level6";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel6, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // The player steps into the line of fire on the lot; the missile leaves the crane.
    if (zn::Object* p = engine->scenes().find("zanterMale")) p->transform().setPosition({24, 0.16f, 15});
    switchOn(*engine, "CraneMissile");
    for (int i = 0; i < 60; ++i) engine->frame(1 / 60.f);
    switchOn(*engine, "BombCutscene");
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
BENCHMARK(BM_Level6BusiestFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
