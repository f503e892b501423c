// Engine core costs: a frame of many updating objects, many waiting sequences, scene load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/storage/Prefs.h"

namespace {

// The scene text in BM_Load5000ObjectScene names this type and the two fields it describes, so
// renaming any of them means changing that text too.
class Spinner : public zn::Component {
public:
    float angle = 0;
    zn::Object* target = nullptr;
    void Update() override { angle += zn::time().deltaTime; }
    static void describe(zn::Type<Spinner>& t) { t.field("angle", &Spinner::angle).field("target", &Spinner::target); }
};
ZN_COMPONENT(Spinner)

class Waiter : public zn::Component {
public:
    // The wait is long enough to keep every sequence suspended while ticks are measured, so no
    // tick pays for resuming or finishing one.
    zn::Sequence WaitLong() { co_await zn::wait(1e6f); }
};


void BM_FrameWith10kUpdatingObjects(benchmark::State& state) {
    auto engine = zn::bench::headlessEngine();
    for (int i = 0; i < 10000; ++i) engine->scenes().active()->createObject("o")->addComponent<Spinner>();
    // One untimed frame first, so that work done once in an object's first frame stays out of the
    // measurement.
    engine->frame(1 / 60.f);
    for (auto _ : state) engine->frame(1 / 60.f);
}
BENCHMARK(BM_FrameWith10kUpdatingObjects)->Unit(benchmark::kMillisecond);

void BM_SchedulerTickWith10kWaiting(benchmark::State& state) {
    auto engine = zn::bench::headlessEngine();
    zn::Object* o = engine->scenes().active()->createObject("w");
    auto* w = o->addComponent<Waiter>();
    for (int i = 0; i < 10000; ++i) w->startSequence(w->WaitLong(), "WaitLong");
    for (auto _ : state) engine->scheduler().tick();
    // Read after the last tick: a value below 10000 means the ticks ran over fewer sequences than
    // the name says.
    state.counters["waiting"] = double(engine->scheduler().runningCount());
}
BENCHMARK(BM_SchedulerTickWith10kWaiting)->Unit(benchmark::kMicrosecond);

void BM_Load5000ObjectScene(benchmark::State& state) {
    auto engine = zn::bench::headlessEngine();
    std::string text = R"({"name": "big", "objects": [)";
    for (int i = 0; i < 5000; ++i) {
        if (i) text += ",";
        // 7 and 5000 share no factor, so each object is targeted exactly once. Links point both
        // ways: o1 names o7, not yet read, while o715 names o5 (5005 % 5000), and o0 names itself.
        text += R"({"id": "o)" + std::to_string(i) + R"(", "position": [1, 2, 3], "components": [{"type": "Spinner", "angle": 1.5, "target": "o)" +
                std::to_string((i * 7) % 5000) + R"("}]})";
    }
    text += "]}";
    for (auto _ : state) {
        auto scene = zn::loadSceneText(text, 2, "bench");
        benchmark::DoNotOptimize(scene.get());
    }
}
BENCHMARK(BM_Load5000ObjectScene)->Unit(benchmark::kMillisecond);

void BM_PrefsCommittedWrite(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-prefs";
    std::filesystem::remove_all(dir);
    zn::Prefs prefs(dir);
    int i = 0;
    // The value changes on each pass, so no write repeats the one before it.
    for (auto _ : state) prefs.SetInt("EarnedCoins", i++);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsCommittedWrite)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
