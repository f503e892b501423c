// Level 3 as it plays, headless: scene load with and without the navigation mesh cache, and
// the frame and fixed-step cost at its busiest: the cash dropped, the store camera watching,
// the player under a lit lamp in the side street by the store.
#include "bench/BenchFrames.h"
#include "bench/LevelBench.h"
#include "engine/core/Object.h"

namespace {

constexpr int kLevel3 = 4;
const std::string kDir = std::filesystem::temp_directory_path() / "zn-bench-level3";

void BM_Level3LoadNoCache(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel3, kDir + "-cold", false); }
BENCHMARK(BM_Level3LoadNoCache)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level3LoadCached(benchmark::State& state) { zn::bench::timeLevelLoad(state, kLevel3, kDir + "-warm", true); }
BENCHMARK(BM_Level3LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level3Frames(benchmark::State& state) {
    auto engine = zn::bench::platformEngine(kDir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel3, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade
    if (zn::Object* cash = engine->scenes().find("CashDrop")) cash->SetActive(true);
    if (zn::Object* player = engine->scenes().find("zanterMale")) player->transform().setPosition({-20, 0, -4});
    for (int i = 0; i < 30; ++i) engine->frame(1 / 60.f);
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level3Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
