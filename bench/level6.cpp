// Level 6 as it plays, headless: scene load time with the navigation mesh baked afresh and
// from its cache, per-frame and per-fixed-step CPU cost (median and worst of 600 frames) at
// the level's busiest moment, and peak memory. The busy stretch: the player on the lot in
// the rocket nest's line (the nest firing on its beat), the crane's missile in the air, the
// guards at work, then the explosion cutscene's six blasts, the thrown crates and the fires.
#include "bench/BenchFrames.h"
#include "bench/LevelBench.h"
#include "engine/core/Object.h"

namespace {

constexpr int kLevel6 = 7;
const std::string kDir = std::filesystem::temp_directory_path() / "zn-bench-level6";

void BM_Level6LoadBaking(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel6, kDir + "-bake", false); }
BENCHMARK(BM_Level6LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level6LoadCached(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel6, kDir + "-cache", true); }
BENCHMARK(BM_Level6LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void switchOn(zn::Engine& e, const char* name) {
    if (zn::Object* o = e.scenes().find(name, true)) o->SetActive(true);
}

void BM_Level6BusiestFrames(benchmark::State& state) {
    auto engine = zn::bench::platformEngine(kDir);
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
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level6BusiestFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
