// Physics and navigation costs: one fixed step of a busy level (bodies, triggers, crowd
// agents following targets, raycasts) at 1x, 2x and 4x the counts; the component layer
// against the bare world step; a navmesh bake of a city block and its cached load.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/nav/AIFollow.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace zn;

// Casts `count` view rays per physics step, as gun and vision code do.
class RayCaster : public Component {
public:
    int count = 0;
    int hits = 0;
    void FixedUpdate() override {
        for (int i = 0; i < count; ++i) {
            const float a = float(i) * 0.0314f;
            RaycastHit h;
            hits += physics::raycast({0, 1.5f, 0}, {std::sin(a), -0.05f, std::cos(a)}, &h, 150.0f);
        }
    }
};
ZN_COMPONENT(RayCaster)

// Walks in a circle so its followers keep re-planning.
class Circler : public Component {
public:
    float radius = 10, phase = 0;
    void FixedUpdate() override {
        phase += 0.01f;
        transform().setPosition({radius * std::cos(phase), 0, radius * std::sin(phase)});
    }
};
ZN_COMPONENT(Circler)

std::string tempDir() {
    auto p = std::filesystem::temp_directory_path() / "zn-bench-physics";
    std::filesystem::create_directories(p);
    return p.string();
}

// A 200 x 200 m block: ground, 60 buildings on a grid with streets between them.
void cityBlock(Scene& s) {
    Object* ground = s.createObject("ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->addComponent<BoxCollider>()->size = {200, 1, 200};
    int n = 0;
    for (int i = 0; i < 10 && n < 60; ++i)
        for (int j = 0; j < 6 && n < 60; ++j, ++n) {
            Object* b = s.createObject("building");
            b->transform().localPosition = {-90.0f + i * 20, 6, -75.0f + j * 30};
            b->addComponent<BoxCollider>()->size = {12, 12, 18};
        }
}

struct Level {
    std::unique_ptr<Engine> engine;
    PhysicsSystem* physics = nullptr;
};

Level makeLevel(int scale, bool withNav) {
    Level l;
    EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.dataDir = tempDir();
    cfg.headless = true;
    l.engine = std::make_unique<Engine>(cfg);
    l.engine->addSystem(std::make_unique<Input>());
    addSimulationSystems(*l.engine);
    l.physics = l.engine->system<PhysicsSystem>();
    std::string err;
    const std::string path = tempDir() + "/empty.json";
    std::ofstream(path) << R"({"objects": []})";
    l.engine->scenes().loadFileNow(path, 2, &err);
    Scene& s = *l.engine->scenes().active();
    cityBlock(s);
    // Crates dropped a little over the streets that run between the building columns
    // (x = -80, -60 ... 80), two rows per street, 1.5 m apart: they land, settle and sleep.
    for (int i = 0; i < 300 * scale; ++i) {
        const int row = i % 18;    // nine streets, two rows each
        const int along = i / 18;  // up to 127 crates per row
        Object* o = s.createObject("crate");
        o->transform().localPosition = {-80.0f + float(row / 2) * 20 + (row % 2 ? 1.5f : -1.5f), 0.55f,
                                        -94.5f + float(along) * 1.5f};
        o->addComponent<Rigidbody>()->mass = 5;
        o->addComponent<BoxCollider>()->size = {0.9f, 0.9f, 0.9f};
    }
    for (int i = 0; i < 40 * scale; ++i) {
        Object* o = s.createObject("zone");
        o->transform().localPosition = {-20.0f + float(i % 20) * 2, 1, -20.0f + float(i / 20) * 6};
        auto* c = o->addComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = {1.5f, 2, 1.5f};
    }
    if (withNav) {
        l.engine->system<NavSystem>()->rebuild();
        std::vector<Object*> targets;
        for (int t = 0; t < 10; ++t) {
            Object* o = s.createObject("target");
            auto* c = o->addComponent<Circler>();
            c->radius = 6.0f + t;
            c->phase = float(t);
            targets.push_back(o);
        }
        for (int i = 0; i < 100 * scale; ++i) {
            Object* o = s.createObject("walker");
            o->transform().localPosition = {-30.0f + float(i % 20) * 3, 0, -40.0f + float(i / 20) * 3};
            o->addComponent<NavMeshAgent>();
            o->addComponent<AIFollow>()->target = targets[i % targets.size()];
        }
    }
    s.createObject("eyes")->addComponent<RayCaster>()->count = 200 * scale;
    for (int i = 0; i < 100; ++i) l.engine->frame(0.02f);  // settle: bodies asleep, agents under way
    return l;
}

// What the world held while it was timed: a step's cost depends on how many bodies are
// awake and how many contact records Bullet keeps, so those go beside the times.
void worldCounters(benchmark::State& state, const Level& l) {
    const PhysicsWorld& w = l.physics->world();
    state.counters["bodies"] = double(w.bodyCount());
    state.counters["awake"] = double(w.awakeBodyCount());
    state.counters["contact_records"] = double(w.contactRecordCount());
}

// One frame of exactly one fixed step: FixedUpdate (casts, followers), physics, crowd.
void BM_LevelFixedStep(benchmark::State& state) {
    Level l = makeLevel(int(state.range(0)), true);
    for (auto _ : state) l.engine->frame(0.02f);
    worldCounters(state, l);
}
BENCHMARK(BM_LevelFixedStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// The physics system's whole step (transform sync, Bullet, write-back, delivery)...
void BM_PhysicsSystemStep(benchmark::State& state) {
    Level l = makeLevel(1, false);
    for (auto _ : state) l.physics->fixedStep(0.02f);
    worldCounters(state, l);
}
BENCHMARK(BM_PhysicsSystemStep)->Unit(benchmark::kMicrosecond);

// ...against the same world stepped bare: Bullet plus contact bookkeeping, no components.
void BM_BareWorldStep(benchmark::State& state) {
    Level l = makeLevel(1, false);
    for (auto _ : state) l.physics->world().step(0.02f);
    worldCounters(state, l);
}
BENCHMARK(BM_BareWorldStep)->Unit(benchmark::kMicrosecond);

void BM_NavBakeCityBlock(benchmark::State& state) {
    Level l = makeLevel(0, false);
    const NavGeometry g = NavSystem::gatherGeometry();
    NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.bake(g, NavBakeSettings{}));
    state.counters["polys"] = mesh.polygonCount();
}
BENCHMARK(BM_NavBakeCityBlock)->Unit(benchmark::kMillisecond);

void BM_NavCachedLoadCityBlock(benchmark::State& state) {
    Level l = makeLevel(0, false);
    NavMesh baked;
    baked.bake(NavSystem::gatherGeometry(), NavBakeSettings{});
    const std::vector<unsigned char> data = baked.data();
    NavMesh mesh;
    for (auto _ : state) benchmark::DoNotOptimize(mesh.load(data));
}
BENCHMARK(BM_NavCachedLoadCityBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
