// Level 4's set pieces as a player meets them, played through the real game binary on
// content/scenes/5_level4.json: a security camera that sees the player fails the level (and
// one whose cone has swung away does not, until it swings back), the police uniform that
// walks upright past the door guard's back, and a captive who runs to that guard and sets
// him on the player.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 4 headless with a script (one JSON command per line) after the intro's play is
// pressed; the dumps in order.
std::vector<json> playLevel4(const TempDir& dir, std::vector<std::string> script) {
    script.insert(script.begin(), R"({"at": 3.2, "press": "PlayButton"})");
    return playLevelDumps(dir.path(), 5, 90, script);
}

float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

const char* kWatch = R"(["caughtText.activeInHierarchy", "LevelFailedPanel.activeInHierarchy", "Gate Camera/CameraVision.activeInHierarchy", "West Camera/CameraVision.activeInHierarchy", "East Camera/CameraVision.activeInHierarchy"])";

std::string dumpAt(double at) { return R"({"at": )" + std::to_string(at) + R"(, "dump": )" + kWatch + "}"; }

TEST(Level4Cameras, TheGateCameraSeeingThePlayerFailsTheLevel) {
    TempDir dir;
    auto d = playLevel4(dir, {R"({"at": 5, "teleport": "zanterMale", "to": [0, 0, 30]})", dumpAt(5.5), dumpAt(7.5),
                              R"({"at": 7.6, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["caughtText.activeInHierarchy"], true) << "the player is told at once why";
    EXPECT_EQ(d[0]["Gate Camera/CameraVision.activeInHierarchy"], false) << "the gate camera's zone fired";
    EXPECT_EQ(d[0]["West Camera/CameraVision.activeInHierarchy"], true) << "the others did not";
    EXPECT_EQ(d[0]["LevelFailedPanel.activeInHierarchy"], false) << "the panel waits 1 s";
    EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], true);
    EXPECT_EQ(progressionSteps(dir.path()), (std::vector<std::string>{"Started", "Failed"}));
}

TEST(Level4Cameras, TheFarSideOfTheStreetIsOutOfEveryCone) {
    // Two full sweeps of the street cameras with the player on the far kerb: nothing sees it.
    TempDir dir;
    auto d = playLevel4(dir, {R"({"at": 4, "teleport": "zanterMale", "to": [0, 0, 19]})", dumpAt(24),
                              R"({"at": 24, "dump": ["Gate Camera/CameraVision.BoxCollider.size", "Gate Camera/CameraVision/ConeFloor.SpriteRenderer.size", "Gate Camera/CameraVision/ConeFloor.position", "Gate Camera/CameraVision.BoxCollider.center", "Gate Camera/CameraVision.position"]})",
                              R"({"at": 24.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    // What the player sees of a cone is the zone itself: the ground glow covers the box.
    const json& box = d[1]["Gate Camera/CameraVision.BoxCollider.size"];
    EXPECT_EQ(d[1]["Gate Camera/CameraVision/ConeFloor.SpriteRenderer.size"], json::array({box[0], box[2]}));
    const json& floor = d[1]["Gate Camera/CameraVision/ConeFloor.position"];
    const json& zone = d[1]["Gate Camera/CameraVision.position"];
    EXPECT_NEAR(floor[1].get<float>(), 0.04f, 0.01f) << "on the ground";
    EXPECT_NEAR(floor[2].get<float>(), zone[2].get<float>() - d[1]["Gate Camera/CameraVision.BoxCollider.center"][2].get<float>(), 0.01f)
        << "under the box's centre (the gate camera looks south, -z)";
    for (const char* k : {"caughtText.activeInHierarchy", "LevelFailedPanel.activeInHierarchy"}) EXPECT_EQ(d[0][k], false) << k;
    for (const char* k : {"Gate Camera/CameraVision.activeInHierarchy", "West Camera/CameraVision.activeInHierarchy",
                          "East Camera/CameraVision.activeInHierarchy"})
        EXPECT_EQ(d[0][k], true) << k;
    EXPECT_EQ(progressionSteps(dir.path()), (std::vector<std::string>{"Started"}));
}

TEST(Level4Cameras, ASweepingCameraSeesASpotOnlyWhenItsConeComesRound) {
    // 7 m out along the west camera's heading at one end of its swing (south-west): the cone
    // is there from 3.7 s to 7.5 s of each 9.7 s swing, so a player put there at 8 s is safe
    // until the cone comes back at 13.3 s.
    TempDir dir;
    auto d = playLevel4(dir, {R"({"at": 8, "teleport": "zanterMale", "to": [-13.5, 0, 29.2]})", dumpAt(12.8),
                              dumpAt(13.9), dumpAt(15), R"({"at": 15.1, "quit": true})"});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["caughtText.activeInHierarchy"], false) << "the cone is turned the other way";
    EXPECT_EQ(d[0]["West Camera/CameraVision.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["caughtText.activeInHierarchy"], true) << "the cone came round and saw the player";
    EXPECT_EQ(d[1]["West Camera/CameraVision.activeInHierarchy"], false);
    EXPECT_EQ(d[2]["LevelFailedPanel.activeInHierarchy"], true);
}

TEST(Level4Disguise, TheUniformWalksUprightPastTheDoorGuardsBack) {
    // The player walks west through the side door, right across the door guard's rear zone,
    // upright: in the uniform he is not noticed; as himself he is. The uniform does not hide
    // him from the guard's eyes: in front of the guard in clear sight he is seen.
    struct Case {
        const char* what;
        bool uniform;
        std::vector<float> from;
        bool walk, noticed;
    } cases[] = {{"uniform, behind the guard", true, {22.5f, 0, 45}, true, false},
                 {"no uniform, behind the guard", false, {22.5f, 0, 45}, true, true},
                 {"uniform, in front of the guard", true, {18, 0, 50.5f}, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string body = c.uniform ? "PoliceDisguise" : "zanterMale";
        std::vector<std::string> script;
        if (c.uniform) script.push_back(R"({"at": 4, "teleport": "zanterMale", "to": [-20.5, 0, 3]})");
        script.push_back(R"({"at": 5, "dump": [")" + body + R"(.HumanoidRig.look", "DisguiseNote.activeInHierarchy", "ObjectiveArrow.LookAt2D.currentTarget"]})");
        script.push_back(R"({"at": 5.5, "teleport": ")" + body + R"(", "to": [)" + std::to_string(c.from[0]) + ", 0, " +
                         std::to_string(c.from[2]) + "]}");
        if (c.walk) {
            script.push_back(R"({"at": 5.6, "set": "player_Cam.ThirdPersonCamera.yaw", "value": 270})");
            script.push_back(R"({"at": 6, "axis": "Vertical", "value": 1})");
            script.push_back(R"({"at": 11.5, "axis": "Vertical", "value": 0})");
        }
        script.push_back(R"({"at": 12, "dump": ["Door Guard.EnemyAI.playerDetected", "Door Guard/EnemyVisionRear.activeInHierarchy", ")" + body +
                         R"(.position"]})");
        script.push_back(R"({"at": 12.1, "quit": true})");
        auto d = playLevel4(dir, script);
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0][body + ".HumanoidRig.look"], c.uniform ? "cop" : "zanter1");
        EXPECT_EQ(d[0]["DisguiseNote.activeInHierarchy"], c.uniform) << "the HUD says what the uniform does";
        EXPECT_EQ(d[0]["ObjectiveArrow.LookAt2D.currentTarget"], c.uniform ? "SideDoor" : "PoliceUniform")
            << "the arrow leads to the uniform, then round the cones to the side door";
        EXPECT_EQ(d[1]["Door Guard.EnemyAI.playerDetected"], c.noticed);
        if (c.walk) {
            EXPECT_LT(d[1][body + ".position"][0].get<float>(), 16.0f) << "walked through the door into the yard";
            EXPECT_EQ(d[1]["Door Guard/EnemyVisionRear.activeInHierarchy"], !c.noticed) << "a rear zone fires once";
        }
    }
}

TEST(Level4Captives, AGunmansCaptiveRunsToTheDoorGuardWhoComesForThePlayer) {
    // A hit on the gunman warns his captive, who flees 5 s later to his safe point, the door
    // guard, and sets him on the player.
    TempDir dir;
    std::vector<std::string> script = {R"({"at": 4, "call": "Gunman 1.EnemyAI.GetHit", "args": [1, false, false]})",
                                       R"({"at": 8, "dump": ["Door Guard.EnemyAI.playerDetected", "Captive 1.NPCScript.isRunToSafe"]})",
                                       R"({"at": 10, "dump": ["Door Guard.EnemyAI.playerDetected", "Captive 1.NPCScript.isRunToSafe"]})"};
    for (int t = 14; t <= 44; t += 2)
        script.push_back(R"({"at": )" + std::to_string(t) +
                         R"(, "dump": ["Door Guard.EnemyAI.playerDetected", "Captive 1.position", "Door Guard.position", "zanterMale.position"]})");
    script.push_back(R"({"at": 44.1, "quit": true})");
    auto d = playLevel4(dir, script);
    ASSERT_EQ(d.size(), 18u);
    EXPECT_EQ(d[0]["Door Guard.EnemyAI.playerDetected"], false) << "the guard stands until told";
    EXPECT_EQ(d[0]["Captive 1.NPCScript.isRunToSafe"], false) << "the captive panics for 5 s first";
    EXPECT_EQ(d[1]["Captive 1.NPCScript.isRunToSafe"], true) << "then runs";
    size_t woke = 2;
    while (woke + 1 < d.size() && d[woke]["Door Guard.EnemyAI.playerDetected"] != true) ++woke;
    ASSERT_EQ(d[woke]["Door Guard.EnemyAI.playerDetected"], true) << "the captive reached the guard and woke him";
    EXPECT_LT(flatDistance(d[woke]["Captive 1.position"], d[woke]["Door Guard.position"]), 2.5f);
    const json& last = d.back();
    EXPECT_LT(flatDistance(last["Door Guard.position"], last["zanterMale.position"]),
              flatDistance(d[woke]["Door Guard.position"], d[woke]["zanterMale.position"]) - 5.0f)
        << "woken, the guard heads for the player";
}

}  // namespace
}  // namespace zn::test
