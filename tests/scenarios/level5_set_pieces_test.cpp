// Level 5 ("Getaway", content/scenes/6_level5.json) set piece by set piece, through the
// real game binary and scripts: the opening cutscene hands the view and the controls to
// the player, the watchman at the car park gate fails the level when he sees the player
// (and only then), the garage opens only for a car, and the stolen car can be left only
// in the garage bay, where its arrival completes the level.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 5 headless with a script (one JSON command per line); the dumps in order.
// The control hints count as seen, so the controls come up as soon as the intro closes.
std::vector<json> playLevel5(const TempDir& dir, const std::vector<std::string>& script) {
    Prefs(dir.path()).SetInt("TutorialHint", 1);
    return playLevelDumps(dir.path(), 6, 60, script);
}

float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// The intro panel opens when the cutscene ends, 2 + 4.25 s in.
constexpr const char* kPlay = R"({"at": 6.8, "press": "PlayButton"})";

TEST(Level5, TheCutscenePlaysThenHandsTheViewAndTheControlsToThePlayer) {
    TempDir dir;
    const std::string view = R"("Cutscene.active", "CutsceneCamera.activeInHierarchy", "CutsceneCamera.position", "player_Cam.active", "Tutorial_Intro_Panel.activeInHierarchy", "controls.activeInHierarchy")";
    auto d = playLevel5(dir, {R"({"at": 1.5, "dump": [)" + view + "]}", R"({"at": 3, "dump": [)" + view + "]}",
                              R"({"at": 5.5, "dump": [)" + view + "]}", R"({"at": 6.5, "dump": [)" + view + "]}", kPlay,
                              R"({"at": 7.2, "dump": [)" + view + R"(, "zanterMale.position"]})",
                              R"({"at": 7.3, "axis": "Vertical", "value": 1})", R"({"at": 8.3, "axis": "Vertical", "value": 0})",
                              R"({"at": 8.4, "dump": ["zanterMale.position"]})", R"({"at": 8.5, "quit": true})"});
    ASSERT_EQ(d.size(), 6u);
    // Behind the opening fade the level waits with the player's camera on.
    EXPECT_EQ(d[0]["Cutscene.active"], false);
    EXPECT_EQ(d[0]["player_Cam.active"], true);
    // 2 s in the cutscene takes over: its camera flies from the start towards the car park.
    EXPECT_EQ(d[1]["Cutscene.active"], true);
    EXPECT_EQ(d[1]["CutsceneCamera.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["player_Cam.active"], false);
    EXPECT_EQ(d[1]["controls.activeInHierarchy"], false) << "no controls under the cutscene";
    EXPECT_GT(flatDistance(d[2]["CutsceneCamera.position"], d[1]["CutsceneCamera.position"]), 10.0f);
    // At its end the player's camera is back and the intro panel is open.
    EXPECT_EQ(d[3]["Cutscene.active"], false);
    EXPECT_EQ(d[3]["CutsceneCamera.activeInHierarchy"], false);
    EXPECT_EQ(d[3]["player_Cam.active"], true);
    EXPECT_EQ(d[3]["Tutorial_Intro_Panel.activeInHierarchy"], true);
    // Play: the controls are up and the stick walks the player.
    EXPECT_EQ(d[4]["controls.activeInHierarchy"], true);
    EXPECT_GT(flatDistance(d[5]["zanterMale.position"], d[4]["zanterMale.position"]), 1.0f);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level5"}));
}

TEST(Level5, TheWatchmanFailsTheLevelOnlyWhenHeSeesThePlayer) {
    struct Case {
        const char* where;
        const char* to;
        bool seen;
    } cases[] = {
        {"in the street he watches through his gate", "[-70, 0, -24]", true},
        {"in the car park behind his back", "[-52, 0, -26]", false},
        {"on the street beyond his patch", "[-72, 0, -36]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TempDir dir;
        const std::string watch = R"("caughtText.activeInHierarchy", "LevelFailedPanel.activeInHierarchy", "Watchman/EnemyVisionFront.active", "Watchman.position", "PhoneBox.position")";
        auto d = playLevel5(dir, {kPlay, R"({"at": 7.5, "dump": [)" + watch + "]}",
                                  std::string(R"({"at": 7.6, "teleport": "zanterMale", "to": )") + c.to + "}",
                                  R"({"at": 8.2, "dump": [)" + watch + "]}", R"({"at": 10.5, "dump": [)" + watch + "]}",
                                  R"({"at": 16, "dump": [)" + watch + "]}", R"({"at": 16.1, "quit": true})"});
        ASSERT_EQ(d.size(), 4u);
        EXPECT_EQ(d[0]["Watchman/EnemyVisionFront.active"], true);
        EXPECT_EQ(d[1]["caughtText.activeInHierarchy"], c.seen) << "the caught message shows at once";
        EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], false);
        EXPECT_EQ(d[2]["LevelFailedPanel.activeInHierarchy"], c.seen) << "the level fails 2 s after he sees the player";
        EXPECT_EQ(d[2]["Watchman/EnemyVisionFront.active"], !c.seen) << "his watch ends once it has fired";
        if (c.seen) {
            EXPECT_LT(flatDistance(d[3]["Watchman.position"], d[3]["PhoneBox.position"]),
                      flatDistance(d[0]["Watchman.position"], d[0]["PhoneBox.position"]) - 3.0f)
                << "he runs for the phone box";
            EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level5", "Failed:Level5"}));
        } else {
            EXPECT_LT(flatDistance(d[3]["Watchman.position"], d[0]["Watchman.position"]), 0.5f) << "he stays at his gate";
            EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level5"}));
        }
    }
}

TEST(Level5, TheCarIsLeftOnlyInTheGarageBayAndItsArrivalCompletesTheLevel) {
    TempDir dir;
    const std::string car = R"("ExitCarDoor_UI.activeInHierarchy", "vehicleControls.activeInHierarchy", "zanterMale.active", "CarMarker.activeInHierarchy", "CarArrow.activeInHierarchy", "GarageArrow.activeInHierarchy", "GameManager.GameManager.ended", "LevelCompletePanel.activeInHierarchy")";
    auto d = playLevel5(dir, {kPlay, R"({"at": 7.5, "teleport": "zanterMale", "to": [-43.9, 0, -21.8]})",
                              R"({"at": 7.8, "dump": ["EnterCarDoor_UI.activeInHierarchy", )" + car + "]}",
                              R"({"at": 8.0, "press": "EnterCarDoor_UI"})", R"({"at": 9.6, "dump": [)" + car + "]}",
                              // Driven out into the street: still no way out of the car.
                              R"({"at": 9.8, "axis": "Vertical", "value": 1})", R"({"at": 11.3, "axis": "Vertical", "value": 0})",
                              R"({"at": 12.5, "dump": [)" + car + R"(, "GetawayCar.position"]})",
                              // The car at the garage door: its shutter rolls up.
                              R"({"at": 12.6, "teleport": "GetawayCar", "to": [28.5, 0.95, 14]})",
                              R"({"at": 12.9, "dump": ["Shutter.active"]})",
                              R"({"at": 13.0, "teleport": "GetawayCar", "to": [35.5, 0.95, 14]})",
                              R"({"at": 13.4, "dump": [)" + car + "]}", R"({"at": 13.5, "press": "ExitCarDoor_UI"})",
                              R"({"at": 15.0, "dump": [)" + car + R"(, "zanterMale.position", "GetawayCar.position"]})",
                              R"({"at": 15.2, "press": "EnterCarDoor_UI"})",
                              R"({"at": 16.8, "teleport": "GetawayCar", "to": [42, 0.95, 14]})",
                              R"({"at": 17.4, "dump": [)" + car + "]}", R"({"at": 20.9, "dump": [)" + car + "]}",
                              R"({"at": 21.0, "quit": true})"});
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[0]["EnterCarDoor_UI.activeInHierarchy"], true) << "at the door the car is offered";
    EXPECT_EQ(d[0]["CarMarker.activeInHierarchy"], true);
    // In: driving controls without the exit door; the marker and the car arrow give way to
    // the arrow to the garage.
    for (const json& in : {d[1], d[2]}) {
        EXPECT_EQ(in["vehicleControls.activeInHierarchy"], true);
        EXPECT_EQ(in["ExitCarDoor_UI.activeInHierarchy"], false);
        EXPECT_EQ(in["zanterMale.active"], false);
    }
    EXPECT_EQ(d[1]["CarMarker.activeInHierarchy"], false);
    EXPECT_EQ(d[1]["CarArrow.activeInHierarchy"], false);
    EXPECT_EQ(d[1]["GarageArrow.activeInHierarchy"], true);
    EXPECT_GT(d[2]["GetawayCar.position"][2].get<float>(), -18.0f) << "the pedal drove it";
    EXPECT_LT(d[2]["GetawayCar.position"][2].get<float>(), 0.0f) << "not yet across the street";
    EXPECT_EQ(d[3]["Shutter.active"], false) << "the shutter rolls up for the car";
    // In the bay the exit door shows, before the car reaches the zone at the back.
    EXPECT_EQ(d[4]["ExitCarDoor_UI.activeInHierarchy"], true);
    EXPECT_EQ(d[4]["GameManager.GameManager.ended"], false);
    // Out: on foot beside the car, the arrow back on the car.
    EXPECT_EQ(d[5]["zanterMale.active"], true);
    EXPECT_EQ(d[5]["vehicleControls.activeInHierarchy"], false);
    EXPECT_LT(flatDistance(d[5]["zanterMale.position"], d[5]["GetawayCar.position"]), 3.0f);
    // Back in and on into the zone at the back of the bay: the level completes.
    EXPECT_EQ(d[6]["GameManager.GameManager.ended"], true);
    EXPECT_EQ(d[7]["LevelCompletePanel.activeInHierarchy"], true);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level5", "Complete:Level5"}));
}

TEST(Level5, TheGarageShutterStaysDownForThePlayerOnFoot) {
    // Only the car may reach the zone at the back of the bay: on foot the shutter is a wall.
    TempDir dir;
    auto d = playLevel5(dir, {kPlay, R"({"at": 7.5, "teleport": "zanterMale", "to": [30, 0, 14]})",
                              R"({"at": 7.6, "set": "player_Cam.ThirdPersonCamera.yaw", "value": 90})",
                              R"({"at": 8.0, "axis": "Vertical", "value": 1})", R"({"at": 10.5, "axis": "Vertical", "value": 0})",
                              R"({"at": 10.6, "dump": ["Shutter.active", "ShutterZone.active", "zanterMale.position", "GameManager.GameManager.ended"]})",
                              R"({"at": 10.7, "quit": true})"});
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["Shutter.active"], true);
    EXPECT_EQ(d[0]["ShutterZone.active"], true) << "still waiting for a car";
    const float x = d[0]["zanterMale.position"][0].get<float>();
    EXPECT_GT(x, 31.5f) << "the player walked up to the door";
    EXPECT_LT(x, 33.0f) << "and no further";
    EXPECT_EQ(d[0]["GameManager.GameManager.ended"], false);
}

TEST(Level5, TheCarTakesTheKeyboardAndTheGamepadToo) {
    // The enter-door button answers F and the pad's X; the car drives on W or the left stick.
    struct Case {
        const char* device;
        const char* enter;
        const char* drive;
    } cases[] = {
        {"keyboard", R"({"at": 8.0, "key": "F"})", R"({"at": 9.8, "hold": "W", "for": 1.5})"},
        {"gamepad", R"({"at": 8.0, "key": "Gamepad X"})", R"({"at": 9.8, "axis": "Vertical", "value": 1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        TempDir dir;
        auto d = playLevel5(dir, {kPlay, R"({"at": 7.5, "teleport": "zanterMale", "to": [-43.9, 0, -21.8]})", c.enter,
                                  R"({"at": 9.6, "dump": ["vehicleControls.activeInHierarchy", "GetawayCar.position"]})", c.drive,
                                  R"({"at": 11.3, "axis": "Vertical", "value": 0})",
                                  R"({"at": 12.5, "dump": ["vehicleControls.activeInHierarchy", "GetawayCar.position"]})",
                                  R"({"at": 12.6, "quit": true})"});
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0]["vehicleControls.activeInHierarchy"], true) << "in the car";
        EXPECT_GT(flatDistance(d[1]["GetawayCar.position"], d[0]["GetawayCar.position"]), 4.0f) << "and driving";
    }
}

}  // namespace
}  // namespace zn::test
