#include "tests/game/player/PlayerArena.h"

#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/game/player/PlayerStandIns.h"

namespace zn::test {

void PlayerArenaTest::SetUp() {
    registerStandIns();
    EngineTest::SetUp();
    engine->addSystem(std::make_unique<PhysicsSystem>());
    logging::setCapture(&log);
    std::ifstream in(ZN_FIXTURES_DIR "/player_arena.json");
    std::stringstream text;
    text << in.rdbuf();
    loadText(text.str());
    player = find("zanterMale");
    enemy = find("Thug");
    enemy2 = find("Thug 2");
    ASSERT_TRUE(player && enemy && enemy2);
    ps = player->getComponent<PlayerScript>();
    motor = player->getComponent<ThirdPersonController>();
    gm = find("GameManager")->getComponent<GameManager>();
    ASSERT_TRUE(ps && motor && gm);
    steps(1);
    animator = motor->animator();
    ASSERT_TRUE(animator);
}

void PlayerArenaTest::TearDown() {
    logging::setCapture(nullptr);
    EngineTest::TearDown();
}

bool PlayerArenaTest::waitForState(const std::string& state) {
    for (int i = 0; i < 100; ++i) {
        if (animator->currentStateName() == state && !animator->isInTransition()) return true;
        steps(1);
    }
    return false;
}

void PlayerArenaTest::aimCamera(const Vec3& from, const Vec3& to) {
    Object* cam = find("player_Cam");
    cam->getComponent<ThirdPersonCamera>()->setEnabled(false);
    cam->transform().setPosition(from);
    cam->transform().lookAt(to);
}

}  // namespace zn::test
