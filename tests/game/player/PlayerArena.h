#pragma once
// The player arena (tests/fixtures/player_arena.json) loaded in a headless engine with
// physics: the real player and camera templates, the level controller and HUD, and two
// enemies (stand-ins while the opponents' components are not in the build).
#include <string>

#include "engine/core/Object.h"
#include "tests/support/EngineFixture.h"

namespace zn {
class PlayerScript;
class ThirdPersonController;
class Animator;
class GameManager;
}  // namespace zn

namespace zn::test {

class PlayerArenaTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of one fixed step each.
    void steps(int n) { frames(n, 0.02f); }
    void seconds(float s) { steps(int(s / 0.02f + 0.5f)); }
    Object* find(const std::string& name) { return scene().find(name, true); }
    // Steps until the player's animator is in `state`; false after two seconds.
    bool waitForState(const std::string& state);
    // Places the view camera (its follow camera off) at `from`, looking at `to`.
    void aimCamera(const Vec3& from, const Vec3& to);

    Object* player = nullptr;  // the male body, the character object
    Object* enemy = nullptr;
    Object* enemy2 = nullptr;
    PlayerScript* ps = nullptr;
    ThirdPersonController* motor = nullptr;
    Animator* animator = nullptr;
    GameManager* gm = nullptr;
    std::string log;  // every log line of the test
};

}  // namespace zn::test
