// Level 2, the chop shop, as it plays headless: scene load with no navmesh cache (a bake; the
// process's first load also reads the model files) and with a warm one, and per-frame and per-fixed-step CPU cost (median and worst of 600 frames)
// at its busiest: the three guards on the player and the first car burning. Peak memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/BenchEngine.h"
#include "bench/BenchFrames.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel2 = 3;  // build index

// One load of the level in a fresh engine on `dir`: the time to a first frame, Start steps run.
double loadOnce(benchmark::State& state, const std::string& dir) {
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    const auto t0 = Clock::now();
    if (!engine->scenes().loadNow(kLevel2, &err)) state.SkipWithError(err.c_str());
    engine->frame(1 / 60.f);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Registered first, so its first load is the process's first: model files read and the
// navmesh baked (the worst load there is), reported as first_load_ms.
void BM_Level2LoadBakingNavmesh(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zn-bench-level2-bake";
    double first = -1;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        state.ResumeTiming();
        const double seconds = loadOnce(state, dir.string());
        if (first < 0) first = seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["first_load_ms"] = first * 1000;
}
BENCHMARK(BM_Level2LoadBakingNavmesh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The first load keeps the cache (it bakes only when no earlier run left one): run alone in a
// second process (--benchmark_filter=Cached), its first_load_ms is a cold load with the cache.
void BM_Level2LoadCachedNavmesh(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level2-cached";
    state.counters["first_load_ms"] = loadOnce(state, dir) * 1000;
    for (auto _ : state) state.SetIterationTime(loadOnce(state, dir));
}
BENCHMARK(BM_Level2LoadCachedNavmesh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Calls `op` on the `type` component of the object named `name` in the active scene.
void poke(zn::Engine& engine, const char* name, const char* type, const char* op, const zn::ValueList& args) {
    zn::Object* o = engine.scenes().find(name);
    zn::Component* c = o ? o->getComponent(type) : nullptr;
    if (c) c->call(op, args);
}

void BM_Level2BusiestFrames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level2";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel2, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // The busiest moment: every guard hit (so all three come for the player) and the first
    // car burning.
    for (const char* guard : {"Gate Guard", "Yard Patrol", "Garage Smoker"})
        poke(*engine, guard, "EnemyAI", "GetHit", {zn::Value(1), zn::Value(false), zn::Value(false)});
    poke(*engine, "Car1", "CarScript", "GetHit", {zn::Value(40)});
    for (int i = 0; i < 60; ++i) engine->frame(1 / 60.f);
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level2BusiestFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
