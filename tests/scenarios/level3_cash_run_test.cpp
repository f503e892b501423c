// Level 3, the cash run, played through the real game binary on content/scenes/4_level3.json:
// the bot wins it on a fresh install; its briefing freezes the street and drops the cash; the
// lamps light round the player; the store camera fails the level until the fuse box is
// smashed, which also darkens the store; a seed plays the same; and an offscreen run shows
// the briefing, the middle of the run and the complete panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 3 with a script (one JSON command per line); the values of its dumps in order.
std::vector<json> playLevel3(const TempDir& dir, const std::vector<std::string>& script, const std::string& extra = "") {
    {
        std::ofstream out(dir.file("s.jsonl"));
        for (const std::string& line : script) out << line << "\n";
    }
    std::string out;
    const int code = runZanter("--headless --scene 4 --seconds 60 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path() +
                                   " " + extra,
                               &out);
    EXPECT_EQ(code, 0) << tailOf(out);
    std::vector<json> dumps;
    for (const json& d : readDumps(dir.path())) dumps.push_back(d["values"]);
    return dumps;
}

TEST(Level3, TheBotWinsItOnAFreshInstall) {
    expectBotWinsOnFreshInstall(4, 3);
}

TEST(Level3, TheBriefingFreezesTheStreetAndDropsTheCashAndTheLampsLightRoundThePlayer) {
    TempDir dir;
    auto d = playLevel3(
        dir, {R"({"at": 2.6, "press": "PlayButton"})",
              R"({"at": 3.0, "dump": ["CashDrop.activeInHierarchy", "time.timeScale", "StreetLamps/ShopLamp1/Lamp.Light.enabled"]})",
              R"({"at": 3.1, "teleport": "zanterMale", "to": [-57, 0, -24]})",
              R"({"at": 3.5, "dump": ["CashDrop.activeInHierarchy", "time.timeScale", "Briefing/Canvas/PointUI.activeInHierarchy"]})",
              R"({"at": 4.0, "press": "Briefing/Canvas/PointUI/Close"})",
              R"({"at": 4.5, "dump": ["time.timeScale", "Briefing/Canvas/PointUI.activeInHierarchy"]})",
              R"({"at": 4.6, "teleport": "zanterMale", "to": [-58, 0, -22]})",
              R"({"at": 5.0, "dump": ["StreetLamps/ShopLamp1/Lamp.Light.enabled", "StreetLamps/ShopLamp2/Lamp.Light.enabled"]})",
              R"({"at": 5.1, "teleport": "zanterMale", "to": [-44, 0, -22]})",
              R"({"at": 5.5, "dump": ["StreetLamps/ShopLamp1/Lamp.Light.enabled", "StreetLamps/ShopLamp2/Lamp.Light.enabled"]})",
              R"({"at": 5.6, "quit": true})"});
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["CashDrop.activeInHierarchy"], false) << "no cash before the briefing";
    EXPECT_EQ(d[0]["StreetLamps/ShopLamp1/Lamp.Light.enabled"], false) << "a lamp is dark with nobody under it";
    EXPECT_EQ(d[1]["Briefing/Canvas/PointUI.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["time.timeScale"], 0.0) << "the briefing stops the street";
    EXPECT_EQ(d[1]["CashDrop.activeInHierarchy"], true) << "and drops the cash";
    EXPECT_EQ(d[2]["time.timeScale"], 1.0) << "got it: play goes on";
    EXPECT_EQ(d[2]["Briefing/Canvas/PointUI.activeInHierarchy"], false);
    EXPECT_EQ(d[3]["StreetLamps/ShopLamp1/Lamp.Light.enabled"], true) << "lit under the player";
    EXPECT_EQ(d[3]["StreetLamps/ShopLamp2/Lamp.Light.enabled"], false);
    EXPECT_EQ(d[4]["StreetLamps/ShopLamp1/Lamp.Light.enabled"], false) << "dark again once the player walks on";
    EXPECT_EQ(d[4]["StreetLamps/ShopLamp2/Lamp.Light.enabled"], true);
}

// The forecourt holds $200 under the store camera: walked onto with the fuse box standing,
// the level fails and says why; with the fuse box smashed the camera and the store's glow are
// out and the same cash completes the run.
TEST(Level3, TheStoreCameraFailsTheLevelUntilTheFuseBoxIsSmashed) {
    const std::vector<std::string> store = {"StoreFront.MeshRenderer.emission", "StoreCamera.activeInHierarchy",
                                            "CameraWatch.activeInHierarchy", "StoreGlow.activeInHierarchy",
                                            "ObjectiveArrow.LookAt2D.currentTargetNumber"};
    auto dumpStore = [&](double at) {
        json j = {{"at", at}, {"dump", store}};
        return j.dump();
    };
    struct Case {
        bool smash;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smash ? "fuse box smashed" : "fuse box standing");
        TempDir dir;
        std::vector<std::string> script = {R"({"at": 2.6, "press": "PlayButton"})",
                                           R"({"at": 3.1, "teleport": "zanterMale", "to": [-57, 0, -24]})",
                                           R"({"at": 3.6, "press": "Briefing/Canvas/PointUI/Close"})",
                                           R"({"at": 4.0, "set": "GameManager.GameManager.cashEarned", "value": 300})",
                                           dumpStore(4.1)};
        // Three hits of the gun or the hammer, as a player lands them, break it.
        if (c.smash)
            for (int hit = 0; hit < 3; ++hit) script.push_back(R"({"at": 4.2, "call": "FuseBox.PropHealth.Ondamage"})");
        script.push_back(dumpStore(4.5));
        if (c.smash) {
            script.push_back(R"({"at": 4.6, "teleport": "zanterMale", "to": [-2.5, 0.16, -9]})");
            script.push_back(R"({"at": 5.0, "teleport": "zanterMale", "to": [3.5, 0.16, -12]})");
        } else {
            script.push_back(R"({"at": 4.6, "teleport": "zanterMale", "to": [0, 0.16, -11]})");
        }
        script.push_back(R"({"at": 9.5, "dump": ["caughtText.active", "LevelFailedPanel.activeInHierarchy", "LevelCompletePanel.activeInHierarchy", "GameManager.GameManager.cashEarned"]})");
        script.push_back(R"({"at": 9.6, "quit": true})");
        auto d = playLevel3(dir, script);
        ASSERT_EQ(d.size(), 3u);
        EXPECT_GT(d[0]["StoreFront.MeshRenderer.emission"][0].get<double>(), 0.5) << "the store glows at first";
        EXPECT_EQ(d[0]["StoreCamera.activeInHierarchy"], true);
        const json& after = d[1];
        EXPECT_EQ(after["StoreFront.MeshRenderer.emission"][0].get<double>() == 0, c.smash) << "the glow goes out with the power";
        EXPECT_EQ(after["StoreCamera.activeInHierarchy"], !c.smash);
        EXPECT_EQ(after["CameraWatch.activeInHierarchy"], !c.smash) << "the painted watch lines go with the camera";
        EXPECT_EQ(after["StoreGlow.activeInHierarchy"], !c.smash);
        EXPECT_EQ(after["ObjectiveArrow.LookAt2D.currentTargetNumber"], c.smash ? 1 : 0) << "the arrow moves on to the forecourt";
        const json& end = d[2];
        EXPECT_EQ(end["caughtText.active"], !c.smash);
        EXPECT_EQ(end["LevelFailedPanel.activeInHierarchy"], !c.smash);
        EXPECT_EQ(end["GameManager.GameManager.cashEarned"], c.smash ? 500.0 : 300.0) << "the forecourt's two bundles";
        EXPECT_EQ(end["LevelCompletePanel.activeInHierarchy"], c.smash);
    }
}

TEST(Level3, ARunIsTheSameForTheSameSeed) {
    expectSameRunForSeed(4, 9, 22.1, R"({"at": 12, "dump": ["zanterMale.position", "GameManager.GameManager.cashEarned"]}
{"at": 22, "dump": ["zanterMale.position", "GameManager.GameManager.cashEarned", "FuseBox.PropHealth.propHealth"]})",
                         2);
}

TEST(Level3, OffscreenFramesShowTheBriefingTheRunAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing and takes its own pictures; the script smashes the fuse box
    // and settles the cash so the run stays short.
    expectBotFramesNotBlank(dir.path(), 4, 10, 60, R"({"at": 11, "call": "FuseBox.PropHealth.Ondamage"}
{"at": 11, "call": "FuseBox.PropHealth.Ondamage"}
{"at": 11, "call": "FuseBox.PropHealth.Ondamage"}
{"at": 13, "set": "GameManager.GameManager.cashEarned", "value": 0}
{"at": 13, "call": "GameManager.AddCash", "args": [500]})");
}

}  // namespace
}  // namespace zn::test
