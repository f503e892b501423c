// Level 1 as it plays, headless: scene load time, per-frame and per-fixed-step CPU cost
// (median and worst of 600 frames) and peak memory.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "app/Options.h"
#include "bench/BenchEngine.h"
#include "bench/BenchFrames.h"
#include "app/Platform.h"
#include "engine/core/Engine.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_Level1Load(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level1-load";
    for (auto _ : state) {
        auto engine = zn::bench::platformEngine(dir);
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(2, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);  // Start steps run in the first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_Level1Load)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Level1Frames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-level1";
    auto engine = zn::bench::platformEngine(dir);
    std::string err;
    if (!engine->scenes().loadNow(2, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening fade: actors at work
    zn::bench::measureFrames(*engine, state);
}
BENCHMARK(BM_Level1Frames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
