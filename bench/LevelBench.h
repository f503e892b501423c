#pragma once
// A level benchmark's load: build index N loaded with or without the navigation mesh cache
// (the frames are measured by BenchFrames.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"

namespace zn::bench {

// Times loading build index `index` into `dir` until its Start steps ran; without `cached`
// the folder (and its navigation mesh cache) is wiped first, so the mesh is baked.
inline void timeLevelLoad(benchmark::State& state, int index, const std::string& dir, bool cached) {
    using Clock = std::chrono::steady_clock;
    if (cached) {
        auto warm = platformEngine(dir);  // bakes the cache once
        std::string err;
        warm->scenes().loadNow(index, &err);
        warm->frame(1 / 60.f);
    }
    for (auto _ : state) {
        if (!cached) std::filesystem::remove_all(dir);
        auto engine = platformEngine(dir);
        std::string err;
        const auto t0 = Clock::now();
        if (!engine->scenes().loadNow(index, &err)) state.SkipWithError(err.c_str());
        engine->frame(1 / 60.f);  // Start steps run in the first frame
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}

}  // namespace zn::bench
