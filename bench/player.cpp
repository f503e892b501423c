// The player's cost per frame: the arena (tests/fixtures/player_arena.json) with the
// player running along a wall, so every frame casts for ground, walls and the camera.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/storage/Prefs.h"
#include "game/level/GameManager.h"
#include "packages/character/ThirdPersonInput.h"

namespace {

void BM_PlayerArenaFrameRunningAlongAWall(benchmark::State& state) {
    zn::EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.headless = true;
    zn::Engine engine(cfg);
    engine.addSystem(std::make_unique<zn::Prefs>(""));
    engine.addSystem(std::make_unique<zn::Input>());
    zn::addSimulationSystems(engine);
    std::string err;
    if (!engine.scenes().loadFileNow(ZN_SOURCE_DIR "/tests/fixtures/player_arena.json", 2, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    zn::Object* player = zn::GameManager::instance->player;
    player->transform().setPosition({0, 0, 7.2f});
    player->getComponent<zn::ThirdPersonInput>()->isRunning = true;
    zn::input().setAxisOverride("Vertical", 1);
    zn::input().setAxisOverride("Horizontal", 0.4f);
    for (int i = 0; i < 10; ++i) engine.frame(1 / 60.f);
    for (auto _ : state) {
        engine.frame(1 / 60.f);
        // Back to the wall's near end now and then, so the run never leaves it.
        if (player->transform().position().x > 3.5f) player->transform().setPosition({-3.5f, 0, 7.2f});
    }
}
BENCHMARK(BM_PlayerArenaFrameRunningAlongAWall)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
