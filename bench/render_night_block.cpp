// A lit night city block at 1444 x 650 on this machine's GL: 300 scene objects (towers with
// lit windows, street, pavements, cars, props), 16 street lamps, the moon with soft
// shadows, and 20 walking characters made of rigid parts whose limbs swing every frame.
// Reports frames per second (wall time, GL work finished each frame), the main thread's
// CPU time per frame and the renderer's own CPU time per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace zn {
namespace {

// CPU time used so far by the calling thread, in seconds. The value means something only as a
// difference between two calls on the same thread; work done on other threads is not in it.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Creates one object with a MeshRenderer. The position is local, so with a parent it is an offset
// from that parent. The renderer is returned so that callers can add texture, emission or
// smoothness afterwards. Nothing is counted here: callers keep the object count themselves.
MeshRenderer* addMesh(Scene& scene, const std::string& name, const std::string& mesh, Vec3 pos, Vec3 size, Color color,
                      Transform* parent = nullptr) {
    Object* o = scene.createObject(name, parent);
    o->transform().localPosition = pos;
    auto* mr = o->addComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->size = size;
    mr->color = color;
    return mr;
}

// Plain pointers into the scene, which owns the objects, so a Walker must not outlive it. The limb
// pointers are the joints that animate() turns. Phase is in radians, speed in units per second,
// and lane is the x position on the pavement.
struct Walker {
    Object* root;
    Transform *armL, *armR, *legL, *legR;
    float phase, speed, lane;
};

struct NightBlock {
    std::vector<Walker> walkers;
    // Counts the meshes of the static block. The walkers' bodies, heads and limbs are left out.
    int objects = 0;
};

// Builds the block; returns how many scene objects carry a renderer.
NightBlock buildBlock(Scene& scene, ShadowMode shadows) {
    NightBlock block;
    // A reference, so each increment below lands in the returned struct. The prop loop also reads
    // it to know when to stop, so a mesh added without counting it makes the scene larger than the
    // reported figure.
    int& count = block.objects;
    auto* lighting = scene.createObject("Lighting")->addComponent<SceneLighting>();
    lighting->ambientLight = {0.07f, 0.08f, 0.13f, 1};
    lighting->fog = true;
    lighting->fogColor = {0.05f, 0.06f, 0.11f, 1};
    lighting->fogDensity = 0.011f;
    lighting->apply();

    Object* cam = scene.createObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {3, 3.2f, -34};
    cam->transform().lookAt({0, 4, 10});
    cam->addComponent<Camera>()->clearColor = {0.01f, 0.015f, 0.045f, 1};

    Object* moon = scene.createObject("Moon");
    moon->transform().setEulerAngles({45, -35, 0});
    auto* ml = moon->addComponent<Light>();
    ml->type = LightType::Directional;
    ml->intensity = 0.3f;
    ml->color = {0.55f, 0.65f, 1, 1};
    ml->shadows = shadows;

    auto* road = addMesh(scene, "Road", "plane", {0, 0, 0}, {14, 1, 160}, {0.45f, 0.45f, 0.5f, 1});
    road->texture = "asphalt", road->tiling = {4, 40}, road->smoothness = 0.85f;
    ++count;
    for (int side : {-1, 1}) {
        // Centred at 9.5 and 5 wide, each pavement runs from x = 7, the road's edge, to x = 12,
        // where the tower fronts stand.
        auto* walk = addMesh(scene, "Pavement", "box", {side * 9.5f, 0.1f, 0}, {5, 0.2f, 160}, {0.55f, 0.55f, 0.58f, 1});
        walk->texture = "concrete", walk->tiling = {2, 60}, walk->smoothness = 0.5f;
        ++count;
    }
    // Towers on both sides, varied heights, lit windows.
    for (int i = 0; i < 20; ++i)
        for (int side : {-1, 1}) {
            // Heights vary without random numbers, so every run draws the same block. The
            // remainder is 0 to 6, giving 10 to 37 in steps of 4.5. For i = 1 the left tower gets
            // 37 % 7 = 2, so 19, and the right one 48 % 7 = 6, so 37.
            float h = 10 + float((i * 37 + (side > 0 ? 11 : 0)) % 7) * 4.5f;
            auto* t = addMesh(scene, "Tower", "box", {side * 18.0f, h * 0.5f, -70 + i * 7.5f}, {12, h, 7},
                              {0.75f, 0.75f, 0.8f, 1});
            // The vertical tiling grows with the height, so windows keep the same size on short
            // and tall towers.
            t->texture = "windows", t->tiling = {1.5f, h / 24}, t->emission = {1, 0.9f, 0.65f, 1};
            ++count;
            // Roof box, shop sign and door for each tower.
            addMesh(scene, "Roof", "box", {side * 18.0f, h + 0.6f, -70 + i * 7.5f}, {5, 1.2f, 3}, {0.3f, 0.3f, 0.32f, 1});
            auto* sign = addMesh(scene, "Sign", "box", {side * 11.9f, 3.2f, -70 + i * 7.5f}, {0.2f, 0.8f, 3},
                                 {0.2f, 0.2f, 0.2f, 1});
            sign->emission = i % 3 == 0 ? Color{0.9f, 0.1f, 0.4f, 1} : i % 3 == 1 ? Color{0.1f, 0.7f, 0.9f, 1}
                                                                                 : Color{0.9f, 0.6f, 0.1f, 1};
            addMesh(scene, "Door", "box", {side * 11.95f, 1.1f, -68.5f + i * 7.5f}, {0.1f, 2.2f, 1.4f},
                    {0.15f, 0.1f, 0.08f, 1});
            count += 3;
        }
    // 16 street lamps: post, arm, glowing head and a point light.
    for (int i = 0; i < 8; ++i)
        for (int side : {-1, 1}) {
            Vec3 base{side * 7.6f, 0, -52 + i * 14.0f};
            addMesh(scene, "LampPost", "cylinder", base + Vec3(0, 2.6f, 0), {0.16f, 5.2f, 0.16f}, {0.12f, 0.12f, 0.13f, 1});
            // The arm and head are offset by -side, which points them from the pavement towards
            // the road on both sides of the street.
            addMesh(scene, "LampArm", "box", base + Vec3(-side * 0.6f, 5.2f, 0), {1.3f, 0.1f, 0.1f},
                    {0.12f, 0.12f, 0.13f, 1});
            auto* head = addMesh(scene, "LampHead", "sphere", base + Vec3(-side * 1.2f, 5.05f, 0), {0.45f, 0.3f, 0.45f},
                                 {1, 1, 1, 1});
            head->emission = {1, 0.85f, 0.6f, 1};
            head->castShadows = false;
            Object* l = scene.createObject("Lamp");
            // The light sits just below the head, whose underside is at 4.9.
            l->transform().localPosition = base + Vec3(-side * 1.2f, 4.8f, 0);
            auto* light = l->addComponent<Light>();
            light->type = LightType::Point;
            light->range = 13;
            light->intensity = 1.7f;
            light->color = {1, 0.8f, 0.55f, 1};
            // Post, arm and head. The Lamp object carries a light and no mesh, so it is not
            // counted.
            count += 3;
        }
    // Parked cars: body and cabin.
    for (int i = 0; i < 24; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        Vec3 p{side * 5.2f, 0, -60 + float(i) * 5.3f};
        // Small remainders pick the paint, repeatable from run to run. Car 1 gets red 0.2 + 0.6 *
        // 2 / 2 = 0.8, green 0.45 and blue 0.2 + 0.5 * 3 / 3 = 0.7.
        Color paint{0.2f + 0.6f * float((i * 5) % 3) / 2, 0.15f + 0.3f * float(i % 2), 0.2f + 0.5f * float((i * 7) % 4) / 3, 1};
        auto* body = addMesh(scene, "CarBody", "box", p + Vec3(0, 0.55f, 0), {1.9f, 0.7f, 4.2f}, paint);
        body->smoothness = 0.8f;
        addMesh(scene, "CarCabin", "box", p + Vec3(0, 1.2f, -0.2f), {1.7f, 0.6f, 2.2f}, {0.1f, 0.12f, 0.15f, 1})->smoothness =
            0.9f;
        count += 2;
    }
    // Props to reach 300: bins, bollards, hydrants.
    for (int i = 0; count < 300; ++i) {
        float side = i % 2 ? 1.0f : -1.0f;
        const char* mesh = i % 3 == 0 ? "cylinder" : i % 3 == 1 ? "box" : "capsule";
        addMesh(scene, "Prop", mesh, {side * (8.2f + float(i % 4) * 0.6f), 0.6f, -70 + float(i) * 0.9f},
                {0.5f, 1.2f, 0.5f}, {0.3f + 0.1f * float(i % 3), 0.3f, 0.28f, 1});
        // This ends the loop. Road and pavements give 3, towers 160, lamps 48 and cars 48, 259 in
        // all, so 41 props are added.
        ++count;
    }
    // 20 walking characters: body, head, two arms and two legs each.
    for (int i = 0; i < 20; ++i) {
        Walker w;
        w.lane = (i % 2 ? 1.0f : -1.0f) * (9.0f + float(i % 3) * 0.5f);
        w.phase = float(i) * 0.7f;
        w.speed = 1.2f + 0.1f * float(i % 5);
        w.root = scene.createObject("Walker");
        w.root->transform().localPosition = {w.lane, 0, -40 + float(i) * 4};
        Transform* r = &w.root->transform();
        Color cloth{0.2f + 0.04f * float(i % 5), 0.2f, 0.35f - 0.03f * float(i % 4), 1};
        addMesh(scene, "Body", "capsule", {0, 1.25f, 0}, {0.45f, 0.9f, 0.3f}, cloth, r);
        addMesh(scene, "Head", "sphere", {0, 1.85f, 0}, {0.26f, 0.28f, 0.26f}, {0.9f, 0.75f, 0.65f, 1}, r);
        // Builds a limb as a pivot at the joint with the mesh hung half its length below, so
        // turning the pivot swings the limb from its top end. An arm has its pivot at 1.55 and its
        // part centred 0.325 lower, ending at 0.9.
        auto limb = [&](const char* name, Vec3 at, Vec3 size, Color c) {
            Object* pivot = scene.createObject(name, r);
            pivot->transform().localPosition = at;
            addMesh(scene, "Part", "capsule", {0, -size.y * 0.5f, 0}, size, c, &pivot->transform());
            return &pivot->transform();
        };
        w.armL = limb("ArmL", {-0.3f, 1.55f, 0}, {0.13f, 0.65f, 0.13f}, cloth);
        w.armR = limb("ArmR", {0.3f, 1.55f, 0}, {0.13f, 0.65f, 0.13f}, cloth);
        w.legL = limb("LegL", {-0.12f, 0.85f, 0}, {0.17f, 0.85f, 0.17f}, {0.1f, 0.1f, 0.12f, 1});
        w.legR = limb("LegR", {0.12f, 0.85f, 0}, {0.17f, 0.85f, 0.17f}, {0.1f, 0.1f, 0.12f, 1});
        block.walkers.push_back(w);
    }
    return block;
}

void animate(NightBlock& block, float t) {
    for (Walker& w : block.walkers) {
        float swing = std::sin(t * w.speed * 4 + w.phase) * 35;
        // Each arm moves with the opposite leg, up to 35 degrees either way.
        w.armL->setLocalEulerAngles({swing, 0, 0});
        w.armR->setLocalEulerAngles({-swing, 0, 0});
        w.legL->setLocalEulerAngles({-swing, 0, 0});
        w.legR->setLocalEulerAngles({swing, 0, 0});
        Vec3& p = w.root->transform().localPosition;
        p.z += w.speed / 60.0f;
        // Past the far end a walker starts again at the near one, so the number of characters
        // stays constant however long the run lasts.
        if (p.z > 60) p.z = -60;
    }
}

void BM_NightBlock(benchmark::State& state) {
    // The final 0 keeps a driver already set in the environment. This has to come before the
    // RenderSystem is created, since SDL reads the variable when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.dataDir = (std::filesystem::temp_directory_path() / "zn-bench-render").string();
    Engine engine(cfg);
    WindowOptions wo;
    wo.hidden = true;
    // The engine takes ownership; the raw pointer is kept for finish() and stats().
    auto* render = engine.addSystem(std::make_unique<RenderSystem>(wo));
    if (!render->ok()) {
        state.SkipWithError("no GL context");
        return;
    }
    // An empty running scene to build the block into.
    std::filesystem::create_directories(cfg.dataDir);
    const std::string path = cfg.dataDir + "/night_block.json";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(R"({"name": "night block", "objects": []})", f);
        std::fclose(f);
    }
    std::string error;
    if (!engine.scenes().loadFileNow(path, 2, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene* scene = engine.scenes().active();
    NightBlock block = buildBlock(*scene, ShadowMode(state.range(0)));
    // Runs on from the warm-up into the timed loop, so the walk cycle has no jump between them.
    float t = 0;
    for (int i = 0; i < 5; ++i) {  // uploads and first-frame work out of the timing
        animate(block, t += 1 / 60.0f);
        engine.frame(1 / 60.0f);
    }
    // Waits for the warm-up's GL work, which would otherwise be charged to the first timed frame.
    render->finish();
    // The optional picture is taken before the timed loop, so it adds nothing to the sums.
    if (const char* shot = std::getenv("ZN_BENCH_SHOT")) {
        requestScreenshot(shot, 1);
        engine.frame(1 / 60.0f);
    }
    double cpu = 0, prepare = 0;
    for (auto _ : state) {
        double c0 = threadCpuSeconds();
        animate(block, t += 1 / 60.0f);
        engine.frame(1 / 60.0f);
        // Inside the timed region, so the wall time covers finished frames and not just queued GL
        // commands.
        render->finish();
        cpu += threadCpuSeconds() - c0;
        // Added up per frame, in milliseconds, while cpu is in seconds; hence the factor of 1000
        // for one and not the other below.
        prepare += render->stats().prepareMs;
    }
    // Read after the loop, so the draw, batch, caster and lamp counts describe the last frame and
    // are not averages.
    const auto& s = render->stats();
    // The library divides a rate counter by the elapsed time, which is wall time under
    // UseRealTime: 180 iterations in 3 seconds show as 60.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Main thread CPU includes the software GL's own vertex and binning work; the engine's
    // share (gathering, culling, lamp picking, sorting) is reported on its own.
    state.counters["cpu_ms"] = cpu * 1000.0 / double(state.iterations());
    state.counters["engine_ms"] = prepare / double(state.iterations());
    state.counters["objects"] = block.objects;
    state.counters["draws"] = s.drawCalls;
    state.counters["batches"] = s.batches;
    state.counters["shadow_casters"] = s.shadowCasters;
    state.counters["lamps_in_view"] = s.lightsInView;
}
// Argument: the moon's shadows, 0 none, 1 hard, 2 soft (the target case).
BENCHMARK(BM_NightBlock)->Arg(2)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
}  // namespace zn

BENCHMARK_MAIN();
