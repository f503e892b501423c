#pragma once
// The player arena (tests/fixtures/player_arena.json) loaded in a headless engine with
// physics: the real player and camera templates, the level controller and HUD, and two
// enemies (stand-ins while the opponents' components are not in the build).
#include <cctype>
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

// Test names from a case's text: letters and digits only, so ctest sees stable names.
inline std::string caseName(const std::string& text) {
    std::string out;
    for (char ch : text)
        if (std::isalnum(static_cast<unsigned char>(ch))) out += ch;
    return out.empty() ? std::string("Case") : out;
}

class PlayerArenaTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // (Re)loads the arena; the player is the body the HUD chose.
    void load();

    // Frames of one fixed step each.
    void steps(int n) { frames(n, 0.02f); }
    void seconds(float s) { steps(int(s / 0.02f + 0.5f)); }
    Object* find(const std::string& name) { return scene().find(name, true); }
    // Steps until the player's animator is in `state`; false after two seconds.
    bool waitForState(const std::string& state);
    // A key goes down (or up) at the start of the next frame, as a person's would.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    // Places the view camera (its follow camera off) at `from`, looking at `to`.
    void aimCamera(const Vec3& from, const Vec3& to);

    Object* player = nullptr;  // the body the HUD chose (the male unless the store says 6)
    Object* enemy = nullptr;
    Object* enemy2 = nullptr;
    PlayerScript* ps = nullptr;
    ThirdPersonController* motor = nullptr;
    Animator* animator = nullptr;
    GameManager* gm = nullptr;
    std::string log;  // every log line of the test
    class KeyFeeder* keys_ = nullptr;
};

}  // namespace zn::test
