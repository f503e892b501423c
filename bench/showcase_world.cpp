// The world showcase street as it plays, headless: what stands in it (driven and parked
// cars, props, trigger zones, route followers), the per-frame and per-fixed-step CPU cost
// with two cars driving, and the frame in which a car blows up (particles, light, shake)
// and the frame 0.15 s later that swaps in its wreck. Times are the main thread's own CPU
// time, so a busy shared machine that preempts the run does not count against the game.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "app/Options.h"
#include "bench/BenchEngine.h"
#include "app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/world/CarScript.h"
#include "game/world/EnterCar.h"

namespace {

// The calling thread's CPU clock.
struct Clock {
    using time_point = double;  // milliseconds
    static time_point now() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
    }
};
const char* kScene = ZN_SOURCE_DIR "/content/scenes/showcase_world.json";

double ms(Clock::time_point t0) { return Clock::now() - t0; }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1))];
}

// How many components of each kind the loaded street holds.
std::map<std::string, int> census(zn::Engine& e) {
    std::map<std::string, int> n;
    for (auto& o : e.scenes().active()->objects())
        for (auto& c : o->components()) ++n[c->typeName()];
    return n;
}

void countWhatStands(benchmark::State& state, zn::Engine& e) {
    auto n = census(e);
    int both = 0;  // a drivable car carries both
    for (auto& o : e.scenes().active()->objects())
        if (o->getComponent("CarScript") && o->getComponent("VehicleController")) ++both;
    state.counters["cars"] = n["CarScript"] + n["VehicleController"] - both;
    state.counters["props"] = n["PropHealth"];
    state.counters["zones"] = n["TriggerActionScript"] + n["TriggerActionScript_Old"];
    state.counters["followers"] = n["FollowList"] + n["AIAgentControlBrelt"];
}

bool load(benchmark::State& state, zn::Engine& e) {
    std::string err;
    if (e.scenes().loadFileNow(kScene, 2, &err)) return true;
    state.SkipWithError(err.c_str());
    return false;
}

// Two of the street's cars are driven off down the street; the rest stand parked.
void driveTwoCars(zn::Engine& e) {
    for (const char* name : {"car1", "car2"})
        if (zn::Object* car = e.scenes().find(name))
            if (zn::Object* door = car->find("doorCollider"))
                if (auto* enter = door->getComponent<zn::EnterCar>()) enter->DriveMode(car, true);
    e.system<zn::Input>()->setAxisOverride("Vertical", 0.5f);
    e.system<zn::Input>()->setAxisOverride("Horizontal", 0.05f);
}

void BM_ShowcaseFrames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-showcase";
    auto engine = zn::bench::platformEngine(dir);
    if (!load(state, *engine)) return;
    for (int i = 0; i < 180; ++i) engine->frame(1 / 60.f);  // past the opening fade
    driveTwoCars(*engine);
    for (int i = 0; i < 60; ++i) engine->frame(1 / 60.f);
    std::vector<double> frame, fixedFrame, pausedFrame;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            // A 0.02 s frame holds exactly one fixed step; the same frame paused holds none.
            auto t0 = Clock::now();
            engine->frame(0.02f);
            fixedFrame.push_back(ms(t0));
            engine->time().timeScale = 0;
            t0 = Clock::now();
            engine->frame(0.02f);
            pausedFrame.push_back(ms(t0));
            engine->time().timeScale = 1;
            t0 = Clock::now();
            engine->frame(1 / 60.f);
            frame.push_back(ms(t0));
        }
    }
    countWhatStands(state, *engine);
    state.counters["frame_median_ms"] = percentile(frame, 0.5);
    state.counters["frame_p95_ms"] = percentile(frame, 0.95);
    state.counters["fixed_step_median_ms"] = percentile(fixedFrame, 0.5) - percentile(pausedFrame, 0.5);
    state.counters["fixed_step_p95_ms"] = percentile(fixedFrame, 0.95) - percentile(pausedFrame, 0.5);
}
BENCHMARK(BM_ShowcaseFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CarExplosionFrame(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-showcase-blast";
    std::vector<double> blast, swap, quiet;
    for (auto _ : state) {
        auto engine = zn::bench::platformEngine(dir);
        if (!load(state, *engine)) return;
        for (int i = 0; i < 180; ++i) engine->frame(1 / 60.f);
        for (const char* name : {"p1", "p3", "swat (1)", "car1", "car2"}) {
            zn::Object* car = engine->scenes().find(name);
            auto* script = car ? car->getComponent<zn::CarScript>() : nullptr;
            if (!script) continue;
            auto t0 = Clock::now();
            engine->frame(1 / 60.f);
            quiet.push_back(ms(t0));
            // The frame that blows it up: the hit, then the frame that shows it.
            t0 = Clock::now();
            script->GetHit(1000);
            engine->frame(1 / 60.f);
            blast.push_back(ms(t0));
            // The wreck comes 0.15 s later: the worst of the frames until then.
            double worst = 0;
            for (int i = 0; i < 12; ++i) {
                t0 = Clock::now();
                engine->frame(1 / 60.f);
                worst = std::max(worst, ms(t0));
            }
            swap.push_back(worst);
            for (int i = 0; i < 30; ++i) engine->frame(1 / 60.f);
        }
    }
    state.counters["quiet_frame_ms"] = percentile(quiet, 0.5);
    state.counters["blast_frame_median_ms"] = percentile(blast, 0.5);
    state.counters["blast_frame_worst_ms"] = percentile(blast, 1.0);
    state.counters["wreck_swap_median_ms"] = percentile(swap, 0.5);
    state.counters["wreck_swap_worst_ms"] = percentile(swap, 1.0);
}
BENCHMARK(BM_CarExplosionFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
