#include "tests/game/player/PlayerArena.h"

#include <fstream>
#include <sstream>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "tests/game/player/PlayerStandIns.h"

namespace zn::test {

// Feeds keys after the input system has rolled its frame over, like the event pump.
class KeyFeeder : public System {
public:
    const char* systemName() const override { return "KeyFeeder"; }
    void beginFrame() override {
        // Events are sent in the order they were queued, then dropped so that each arrives once.
        for (auto& [key, down] : pending) down ? input().keyDown(key) : input().keyUp(key);
        pending.clear();
    }
    std::vector<std::pair<std::string, bool>> pending;
};

void PlayerArenaTest::keyDown(const std::string& key) { keys_->pending.push_back({key, true}); }
void PlayerArenaTest::keyUp(const std::string& key) { keys_->pending.push_back({key, false}); }

void PlayerArenaTest::SetUp() {
    // Must come before load, because the fixture's components are created by type name.
    registerStandIns();
    EngineTest::SetUp();
    engine->addSystem(std::make_unique<PhysicsSystem>());
    // The engine owns the feeder; keys_ only borrows it.
    keys_ = engine->addSystem(std::make_unique<KeyFeeder>());
    logging::setCapture(&log);
    load();
}

void PlayerArenaTest::load() {
    std::ifstream in(ZN_FIXTURES_DIR "/player_arena.json");
    std::stringstream text;
    text << in.rdbuf();
    loadText(text.str());
    gm = find("GameManager")->getComponent<GameManager>();
    // A failed ASSERT leaves only this function, so a test that calls load itself goes on running.
    ASSERT_TRUE(gm && gm->player) << "the HUD picks the body when the scene loads";
    player = gm->player;
    enemy = find("Thug");
    enemy2 = find("Thug 2");
    ASSERT_TRUE(enemy && enemy2);
    ps = player->getComponent<PlayerScript>();
    motor = player->getComponent<ThirdPersonController>();
    ASSERT_TRUE(ps && motor);
    steps(1);
    animator = motor->animator();
    ASSERT_TRUE(animator);
}

void PlayerArenaTest::TearDown() {
    // The capture points at this fixture's log string, so it is detached before the fixture goes
    // away.
    logging::setCapture(nullptr);
    EngineTest::TearDown();
}

bool PlayerArenaTest::waitForState(const std::string& state) {
    // 100 steps of 0.02 s make the two seconds. The state is tested before stepping, so a state
    // already reached costs no time.
    for (int i = 0; i < 100; ++i) {
        if (animator->currentStateName() == state && !animator->isInTransition()) return true;
        steps(1);
    }
    return false;
}

void PlayerArenaTest::aimCamera(const Vec3& from, const Vec3& to) {
    Object* cam = find("player_Cam");
    // Left on, the follow camera would move the view back on the next frame.
    cam->getComponent<ThirdPersonCamera>()->setEnabled(false);
    cam->transform().setPosition(from);
    cam->transform().lookAt(to);
}

}  // namespace zn::test
