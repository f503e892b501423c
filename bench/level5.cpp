// Level 5 ("Getaway") as it plays, headless: scene load time with the navigation mesh
// cache and without it, and per-frame and per-fixed-step CPU cost (median and worst of 600
// frames) at the busiest moment, the stolen car driven through town by the level bot
// while the watchman, the radar and the street lights run, and peak memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/BenchEngine.h"
#include "bench/BenchFrames.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "packages/vehicle/VehicleController.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kLevel5 = 6;

// One load of the level and its first frame (the Start steps); `freshCache` bakes the
// navigation mesh from the scene's colliders instead of reading the cached one.
void loadLevel(benchmark::State& state, bool freshCache) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "zn-bench-level5-load";
    if (!freshCache) {
        // One untimed load leaves the cache the timed ones read.
        auto engine = zn::bench::platformEngine(dir.string());
        std::string err;
        if (!engine->scenes().loadNow(kLevel5, &err)) state.SkipWithError(err.c_str());
    }
    for (auto _ : state) {
        if (freshCache) {
            state.PauseTiming();
            std::filesystem::remove_all(dir / "navcache");
            state.ResumeTiming();
        }
        auto engine = zn::bench::platformEngine(dir.string());
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(kLevel5, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

void BM_Level5LoadCached(benchmark::State& state) { loadLevel(state, false); }
BENCHMARK(BM_Level5LoadCached)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level5LoadBaking(benchmark::State& state) { loadLevel(state, true); }
BENCHMARK(BM_Level5LoadBaking)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Level5Driving(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level5";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(kLevel5, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    // The level bot plays up to the drive; the run goes on when the level ends.
    zn::Object* botHolder = engine->scenes().active()->createObject("Bot");
    zn::Component* bot = botHolder->addComponent("LevelBot");
    if (!bot) {
        state.SkipWithError("no LevelBot");
        return;
    }
    bot->set("takeScreenshots", zn::Value(false));
    bot->set("quitWhenDone", zn::Value(false));
    zn::Object* car = engine->scenes().active()->find("GetawayCar");
    auto* drive = car ? car->getComponent<zn::VehicleController>() : nullptr;
    if (!drive) {
        state.SkipWithError("no GetawayCar");
        return;
    }
    // Into the car, then a few seconds on, out of the car park onto the lit street.
    int frames = 0;
    while (!drive->enabled() && frames < 60 * 120) engine->frame(1 / 60.f), ++frames;
    for (int i = 0; i < 60 * 4; ++i) engine->frame(1 / 60.f);
    if (!drive->enabled()) {
        state.SkipWithError("the bot did not get into the car");
        return;
    }
    // 200 rounds of three frames: about 10 s of driving, through the town to the crossing.
    zn::bench::measureFrames(*engine, state, 200);
    state.counters["car_x_at_end"] = car->transform().position().x;
}
BENCHMARK(BM_Level5Driving)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
