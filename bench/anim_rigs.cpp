// Animation costs: 100 humanoid rigs stepping their animators (state machines, blends,
// cross-fades, bone poses) in one frame; one headless frame of the same scene; and 30
// skinned characters animated and skinned (the joint matrices the renderer uploads; the
// vertices themselves are bent on the GPU).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/Animator.h"
#include "engine/anim/HumanoidRig.h"
#include "bench/BenchEngine.h"
#include "engine/core/Engine.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace {


// A crowd in mixed activity: running, walking, fighting, aiming, cross-fading.
std::vector<zn::Animator*> makeCrowd(zn::Scene& scene, int count) {
    std::vector<zn::Animator*> out;
    const char* looks[] = {"thug", "guard", "gunman", "pedestrian_m", "pedestrian_f", "zanter1"};
    for (int i = 0; i < count; ++i) {
        zn::Object* o = scene.createObject("rig" + std::to_string(i));
        o->transform().localPosition = {float(i % 10) * 2, 0, float(i / 10) * 2};
        auto* rig = o->addComponent<zn::HumanoidRig>();
        rig->look = looks[i % 6];
        rig->build();
        auto* a = o->addComponent<zn::Animator>();
        a->setController(i % 3 == 0 ? "player" : "enemy");
        a->SetFloat("Speed", float(i % 5) * 1.1f);
        if (i % 7 == 0) a->SetBool(i % 3 == 0 ? "Crouch" : "FightStance", true);
        if (i % 11 == 0) a->SetBool("Aim", true);
        out.push_back(a);
    }
    return out;
}

void BM_Animate100Rigs(benchmark::State& state) {
    auto engine = zn::bench::headlessEngine();
    auto crowd = makeCrowd(*engine->scenes().active(), 100);
    engine->frame(1 / 60.f);
    int frame = 0;
    for (auto _ : state) {
        // Keep transitions happening: a few rigs change what they do every frame.
        zn::Animator* a = crowd[size_t(frame++ % 100)];
        a->SetFloat("Speed", float(frame % 6));
        for (zn::Animator* x : crowd) x->step(1 / 60.f);
    }
    state.counters["rigs"] = 100;
}
BENCHMARK(BM_Animate100Rigs)->Unit(benchmark::kMicrosecond);

void BM_AnimateAndSkin30Characters(benchmark::State& state) {
    // From scene text, so each rig knows its look when it wakes and puts on its model.
    const char* looks[] = {"thug", "guard", "gunman", "pedestrian_m", "pedestrian_f", "zanter1"};
    std::string objects;
    for (int i = 0; i < 30; ++i)
        objects += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(i % 10 * 2) + ", 0, " + std::to_string(i / 10 * 2) +
                   R"(], "components": [{"type": "HumanoidRig", "look": ")" + looks[i % 6] +
                   R"("}, {"type": "Animator", "controller": ")" + (i % 3 == 0 ? "player" : "enemy") + R"("}]})";
    auto engine = zn::bench::headlessEngine(R"({"objects": [)" + objects + "]}");
    std::vector<zn::Animator*> crowd;
    std::vector<zn::SkinnedMeshRenderer*> bodies;
    for (zn::Animator* a : engine->scenes().active()->findComponents<zn::Animator>()) {
        crowd.push_back(a);
        a->SetFloat("Speed", float(crowd.size() % 5) * 1.1f);
        if (auto* b = a->object().getComponent<zn::SkinnedMeshRenderer>()) bodies.push_back(b);
    }
    if (crowd.size() != 30 || bodies.size() != crowd.size()) {
        state.SkipWithError("a character has no skinned body");
        return;
    }
    engine->frame(1 / 60.f);
    std::vector<zn::Mat4> joints;
    int frame = 0;
    for (auto _ : state) {
        zn::Animator* a = crowd[size_t(frame++ % 30)];
        a->SetFloat("Speed", float(frame % 6));
        for (zn::Animator* x : crowd) x->step(1 / 60.f);
        for (zn::SkinnedMeshRenderer* b : bodies) {
            b->jointMatrices(joints);
            benchmark::DoNotOptimize(joints.data());
        }
    }
    state.counters["characters"] = 30;
}
BENCHMARK(BM_AnimateAndSkin30Characters)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameWith100Rigs(benchmark::State& state) {
    auto engine = zn::bench::headlessEngine();
    makeCrowd(*engine->scenes().active(), 100);
    engine->frame(1 / 60.f);
    for (auto _ : state) engine->frame(1 / 60.f);
}
BENCHMARK(BM_HeadlessFrameWith100Rigs)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
