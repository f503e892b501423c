// Level 8 as it plays, headless: scene load with and without the navigation mesh cache, and
// the frame and fixed-step cost at its busiest: the player in the middle of the store with
// both aisle gunmen on it and the car park pair watching the street.
#include "bench/BenchFrames.h"
#include "bench/LevelBench.h"
#include "engine/core/Object.h"

namespace {

constexpr int kLevel8 = 9;
const std::string kDir = std::filesystem::temp_directory_path() / "zn-bench-level8";

void BM_Level8LoadNoCache(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel8, kDir + "-cold", false); }
BENCHMARK(BM_Level8LoadNoCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level8LoadCached(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel8, kDir + "-warm", true); }
BENCHMARK(BM_Level8LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level8Frames(benchmark::State& state) {
    auto engine = zn::bench::platformEngine(kDir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel8, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    // Between the aisles, in sight and range of both gunmen inside.
    if (zn::Object* player = engine->scenes().find("zanterMale")) player->transform().setPosition({-24, 0.16, 30});
    for (int i = 0; i < 30; ++i) engine->frame(1 / 60.f);
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level8Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
