// Level 1 as the player sees it, rendered offscreen at 1444 x 650 on this machine's GL, at
// each graphics quality ("Graphics" 1 high, 0 low, as the menu stores it). Reports frames per
// second (wall time, GL work finished each frame), the renderer's own CPU per frame
// (gathering, joint matrices, culling, lamp picking, sorting: not the GL driver) and the
// main thread's CPU per frame. On a shared machine the wall-clock rate swings with the
// load; the process CPU per frame (the software rasterizer's threads included) does not,
// and is the figure to compare between builds. The level plays on by itself (the thugs idle, the walkers
// walk); the camera follows the player.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/Options.h"
#include "app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/storage/Prefs.h"

namespace {

double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

void BM_Level1Rendered(benchmark::State& state) {
    const int quality = int(state.range(0));
    const std::string dir = std::filesystem::temp_directory_path() / ("zn-bench-level1-gl-" + std::to_string(quality));
    std::filesystem::create_directories(dir);
    {
        zn::Prefs prefs(dir);
        prefs.SetInt("Graphics", quality);
    }
    zn::EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.dataDir = dir;
    cfg.headless = true;
    zn::Engine engine(cfg);
    zn::Options o;
    o.headless = true;
    o.offscreen = true;
    o.dataDir = dir;
    o.contentDir = cfg.contentDir;
    if (!zn::addPlatformSystems(engine, o)) {
        state.SkipWithError("no GL context");
        return;
    }
    auto* render = engine.system<zn::RenderSystem>();
    if (!render || !render->ok()) {
        state.SkipWithError("no renderer");
        return;
    }
    engine.scenes().scanBuildList(cfg.contentDir + "/scenes");
    std::string err;
    if (!engine.scenes().loadNow(2, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    for (int i = 0; i < 150; ++i) engine.frame(1 / 60.f);  // past the opening fade and the uploads
    render->finish();
    if (const char* shot = std::getenv("ZN_BENCH_SHOT")) {
        zn::requestScreenshot(std::string(shot) + "-q" + std::to_string(quality) + ".png", 1);
        engine.frame(1 / 60.f);
    }
    double cpu = 0, process = 0, prepare = 0;
    for (auto _ : state) {
        const double c0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID), p0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        engine.frame(1 / 60.f);
        render->finish();
        cpu += cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - c0;
        process += cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - p0;
        prepare += render->stats().prepareMs;
    }
    const auto& s = render->stats();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["render_cpu_ms"] = prepare / double(state.iterations());
    state.counters["thread_cpu_ms"] = cpu * 1000.0 / double(state.iterations());
    state.counters["process_cpu_ms"] = process * 1000.0 / double(state.iterations());
    state.counters["draws"] = s.drawCalls;
    state.counters["shadow_casters"] = s.shadowCasters;
}
// Argument: the graphics quality, 1 high then 0 low.
BENCHMARK(BM_Level1Rendered)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(4);

}  // namespace

BENCHMARK_MAIN();
