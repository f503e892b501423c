#pragma once
// A headless engine with the local ad network and the level fixture scene: a stand-in
// player body (the real one comes with the player kit), the level HUD template, the
// level controller, the voices and the minimap camera.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace zn {
class GameManager;
class UIController;
}  // namespace zn

namespace zn::test {

// The player input and controller flags the level drives, and the weapon slot it holds.
class LevelTestPlayer : public Component {
public:
    bool lockmovement = false, canGetXY = false, ZoomInput = false, isRunning = false;
    bool wantsToCrouch = false, wantsToReload = false;
    int heldSlot = -1;
    void changeWeapon(int slot) { heldSlot = slot; }
    static void describe(Type<LevelTestPlayer>& t);
};
// The aiming crosshair on the player camera: enabled only in gun mode.
class LevelTestCrosshair : public Component {};
// The follow camera's target.
class LevelTestFollow : public Component {
public:
    Object* target = nullptr;
    static void describe(Type<LevelTestFollow>& t);
};

class LevelTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the fixture level at a build index; every other level index and the menu
    // (index 1) are in the build list, so restarts and next-level loads work.
    Scene& loadLevel(int buildIndex = 2);
    // Loads the level with the ad facade kept across loads (as the menu would have made it).
    Scene& loadLevelWithAds(int buildIndex = 2);
    // Runs frames of `dt` real seconds until `seconds` have passed.
    void run(double seconds, float dt = 0.05f);

    GameManager& gm();
    UIController& hud();
    Object* obj(const std::string& nameOrPath);
    bool active(const std::string& nameOrPath);  // active in the hierarchy
    std::string text(const std::string& nameOrPath);
    // "LevelProgression" parameters in the order sent.
    std::vector<std::string> progression();
    std::vector<nlohmann::json> analyticsEvents();
    // Ad requests that show something (banners, interstitials, hides) in order, as
    // "call placement" strings, e.g. "showBanner 6".
    std::vector<std::string> adShows();
    std::vector<nlohmann::json> adCalls(const std::string& call = {});

    static std::string fixture(const std::string& name);
    bool withAds_ = false;
};

}  // namespace zn::test
