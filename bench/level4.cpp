// Level 4 (the cameras) as it plays, headless: scene load time with the navmesh cache and
// with a fresh bake, per-frame and per-fixed-step CPU cost (median and worst of 600 frames)
// at its busiest (both gunmen hunting the player, their captives fleeing to the door guard,
// the cameras sweeping) and peak memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "bench/BenchEngine.h"
#include "bench/BenchFrames.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel4 = 5;

double timedLoad(const std::string& dir, std::string* err) {
    auto engine = zn::bench::platformEngine(dir);
    const auto t0 = Clock::now();
    if (!engine->scenes().loadNow(kLevel4, err)) return -1;
    engine->frame(1 / 60.f);  // Start steps run in the first frame
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_Level4LoadCached(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level4-cached";
    std::string err;
    timedLoad(dir, &err);  // bakes once and writes the cache the timed loads read
    for (auto _ : state) {
        const double s = timedLoad(dir, &err);
        if (s < 0) state.SkipWithError(err.c_str());
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_Level4LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level4LoadBaking(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level4-bake";
    std::string err;
    for (auto _ : state) {
        std::filesystem::remove_all(dir + "/navcache");
        const double s = timedLoad(dir, &err);
        if (s < 0) state.SkipWithError(err.c_str());
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_Level4LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The gunmen are hit: they turn on the player and their captives run for the door guard.
void startTheFight(zn::Engine& engine) {
    zn::Scene* s = engine.scenes().active();
    for (const char* name : {"Gunman 1", "Gunman 2"})
        if (zn::Object* o = s ? s->find(name) : nullptr)
            if (zn::Component* ai = o->getComponent("EnemyAI")) ai->call("GetHit", {zn::Value(1), zn::Value(false), zn::Value(false)});
}

void BM_Level4Frames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level4";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel4, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    startTheFight(*engine);
    for (int i = 0; i < 360; ++i) engine->frame(1 / 60.f);  // the captives are on the run
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level4Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
