// Level 9, the night market, as it plays, headless: scene load time with and without the
// navigation mesh cache, per-frame and per-fixed-step CPU cost (median and worst of 600
// frames) at its busiest moment, and peak memory. The busiest moment is the fight in the
// market: the player among the stalls with all four enforcers on it, while the cross
// street's traffic drives, the rain falls and the lamps flicker.
#include "bench/BenchFrames.h"
#include "bench/LevelBench.h"
#include "engine/core/Object.h"

namespace {

constexpr int kLevel9 = 10;
const std::string kDir = std::filesystem::temp_directory_path() / "zn-bench-level9";

void BM_Level9LoadCached(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel9, kDir + "-cache", true); }
BENCHMARK(BM_Level9LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level9LoadBaking(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel9, kDir + "-bake", false); }
BENCHMARK(BM_Level9LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level9MarketFight(benchmark::State& state) {
    auto engine = zn::bench::platformEngine(kDir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel9, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // Into the lane, in front of the enforcers: they see the player and close in.
    if (zn::Object* player = engine->scenes().find("zanterMale")) player->transform().setPosition(zn::Vec3(0, 0, -1));
    for (int i = 0; i < 120; ++i) engine->frame(1 / 60.f);
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level9MarketFight)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
