// Level 7 ("The Cousin") as it plays, headless: scene load with and without the navmesh
// cache, per-frame and per-fixed-step CPU cost (median and worst of 600 frames) at its
// busiest moment, and peak memory. The busiest moment is the fight after the knifer falls:
// both fighting copies out and shooting, the freed cousin walking to the back door, the
// gang cars burning.
#include "bench/BenchFrames.h"
#include "bench/LevelBench.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace {

constexpr int kLevel7 = 8;
const std::string kDir = std::filesystem::temp_directory_path() / "zn-bench-level7";

void BM_Level7LoadCached(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel7, kDir + "-load", true); }
BENCHMARK(BM_Level7LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level7LoadBaking(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel7, kDir + "-bake", false); }
BENCHMARK(BM_Level7LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Calls `op` on the component `type` of the object named `name`.
void call(const std::string& name, const char* type, const char* op, const zn::ValueList& args) {
    if (zn::Object* o = zn::scenes().find(name))
        if (zn::Component* c = o->getComponent(type)) c->call(op, args);
}

void BM_Level7FightFrames(benchmark::State& state) {
    auto engine = zn::bench::platformEngine(kDir);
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
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level7FightFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
