// Level 10, the kingpin's tower, as it plays headless: scene load with and without the
// navmesh cache, and per-frame and per-fixed-step CPU cost (median and worst of 600 frames)
// at its busiest: both cars burning, the generator's blast throwing the heavy down the
// stairs, and the kingpin and his two boss gunmen all turned on the player on the terrace.
// Peak memory at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/BenchEngine.h"
#include "bench/BenchFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel10 = 11;

double loadOnce(zn::Engine& engine, benchmark::State& state) {
    std::string err;
    const auto t0 = Clock::now();
    if (!engine.scenes().loadNow(kLevel10, &err)) state.SkipWithError(err.c_str());
    engine.frame(1 / 60.f);  // Start steps run in the first frame
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Registered first, so its first load is the process's first: model files read and the
// navmesh baked, the worst load there is, reported as first_load_ms.
void BM_Level10LoadNoNavCache(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zn-bench-level10-cold";
    double first = -1;
    for (auto _ : state) {
        std::filesystem::remove_all(dir);  // no navmesh cache: the mesh is baked
        auto engine = zn::bench::platformEngine(dir.string());
        const double seconds = loadOnce(*engine, state);
        if (first < 0) first = seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["first_load_ms"] = first * 1000;
}
BENCHMARK(BM_Level10LoadNoNavCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Run alone (--benchmark_filter=BM_Level10LoadNavCache) in a process whose earlier run left
// the cache, first_load_ms is a cold start that reads the cache instead of baking.
void BM_Level10LoadNavCache(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zn-bench-level10-warm";
    {
        auto engine = zn::bench::platformEngine(dir.string());  // bakes only if no earlier run left a cache
        state.counters["first_load_ms"] = loadOnce(*engine, state) * 1000;
    }
    for (auto _ : state) {
        auto engine = zn::bench::platformEngine(dir.string());
        state.SetIterationTime(loadOnce(*engine, state));
    }
}
BENCHMARK(BM_Level10LoadNavCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Calls `op` on the component `type` of the scene object named `name`.
void call(zn::Engine& engine, const char* name, const char* type, const char* op, zn::ValueList args = {}) {
    zn::Object* o = engine.scenes().active() ? engine.scenes().active()->find(name) : nullptr;
    if (zn::Component* c = o ? o->getComponent(type) : nullptr) c->call(op, args);
}

void BM_Level10Frames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level10";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel10, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // The busiest moment: cars on fire, the stairs blast, the terrace fight.
    call(*engine, "Kingpin's Limo", "CarScript", "GetHit", {40});
    call(*engine, "Kingpin's Coupe", "CarScript", "GetHit", {40});
    call(*engine, "Generator", "PropHealth", "Ondamage");
    call(*engine, "Generator", "PropHealth", "Ondamage");
    if (zn::Object* p = engine->scenes().active()->find("zanterMale")) p->transform().setPosition({24, 3.16f, 27.5f});
    call(*engine, "The Kingpin", "EnemyAI", "GetHit", {1, false, false});  // his partners are warned
    for (int i = 0; i < 30; ++i) engine->frame(1 / 60.f);
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level10Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
