// Level 7 ("The Cousin") as it plays, headless: scene load with and without the navmesh
// cache, per-frame and per-fixed-step CPU cost (median and worst of 600 frames) at its
// busiest moment, and peak memory. The busiest moment is the fight after the knifer falls:
// both fighting copies out and shooting, the freed cousin walking to the back door, the
// gang cars burning.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/BenchEngine.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel7 = 8;

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

double loadOnce(const std::string& dir, benchmark::State& state) {
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    const auto t0 = Clock::now();
    if (!engine->scenes().loadNow(kLevel7, &err)) state.SkipWithError(err.c_str());
    engine->frame(1 / 60.f);  // Start steps run in the first frame
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Level7LoadCached(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level7-load";
    loadOnce(dir, state);  // bakes the navmesh once and caches it
    for (auto _ : state) state.SetIterationTime(loadOnce(dir, state));
}
BENCHMARK(BM_Level7LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level7LoadBaking(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level7-bake";
    for (auto _ : state) {
        std::filesystem::remove_all(dir);  // no cache: the navmesh is baked again
        state.SetIterationTime(loadOnce(dir, state));
    }
}
BENCHMARK(BM_Level7LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Calls `op` on the component `type` of the object named `name`.
void call(const std::string& name, const char* type, const char* op, const zn::ValueList& args) {
    if (zn::Object* o = zn::scenes().find(name))
        if (zn::Component* c = o->getComponent(type)) c->call(op, args);
}

void BM_Level7FightFrames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level7";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel7, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // The knifer falls: the cousin is freed and the crowd comes out armed; the cars burn.
    call("Knifer", "EnemyAI", "GetHit", {1000, false, false});
    for (const char* car : {"Gang Car 1", "Gang Car 2", "Gang Car 3"}) call(car, "CarScript", "GetHit", {40});
    for (int i = 0; i < 60; ++i) engine->frame(1 / 60.f);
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
BENCHMARK(BM_Level7FightFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
