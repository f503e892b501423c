// Level 4 end to end: the bot plays the cameras level headless on a fresh data folder, round
// the cones and through the yard, and wins it; the same seed plays the same; an offscreen
// run shows the briefing, the police uniform going on and the complete panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level4, TheBotWinsItOnAFreshInstall) {
    expectBotWinsOnFreshInstall(5, 4);
}

TEST(Level4, TheBotWinsItAsTheFemaleZanterWithAGun) {
    // The uniform dresses whichever body the player chose; the gun changes nothing unseen.
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("SelectedCharacter", 6);
        store.SetInt("SelectedWeapon", 3);
    }
    std::ofstream(dir.file("d.jsonl")) << R"({"at": 30, "dump": ["PoliceDisguise.HumanoidRig.look", "UIController.UIController.zanterMale", "UIController.UIController.femalezanter"]})"
                                        << "\n";
    std::string out;
    const int code =
        runZanter("--headless --scene 5 --bot --seconds 300 --script " + dir.file("d.jsonl") + " --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    const auto d = readLines(dir.file("dump.jsonl"));
    ASSERT_EQ(d.size(), 1u);
    const auto v = nlohmann::json::parse(d[0])["values"];
    EXPECT_EQ(v["PoliceDisguise.HumanoidRig.look"], "cop");
    EXPECT_EQ(v["UIController.UIController.femalezanter"], "PoliceDisguise") << "hers is the body in the uniform";
    EXPECT_EQ(v["UIController.UIController.zanterMale"], "zanterMale");
}

TEST(Level4, ARunIsTheSameForTheSameSeed) {
    // Two bot runs with one seed put the player, a sweeping camera and the guard in the same
    // place at the same frames.
    const auto first = expectSameRunForSeed(
        5, 9, 30.1, R"({"at": 12, "dump": ["zanterMale.position", "West Camera.eulerAngles", "Door Guard.position"]}
{"at": 30, "dump": ["PoliceDisguise.position", "East Camera.eulerAngles", "Door Guard.position", "GameManager.GameManager.cashEarned"]})",
        2);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_NE(first[1].find("PoliceDisguise.position\":["), std::string::npos) << "by then the bot wears the uniform";
}

TEST(Level4, OffscreenFramesShowTheBriefingTheUniformAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot takes its shots (the briefing, the uniform going on, the panel). The script
    // shortens the middle so the run stays short: it puts the player by the uniform once the
    // briefing is read, and settles the fight and the cash once the uniform is on.
    expectBotFramesNotBlank(dir.path(), 5, 10, 60, R"({"at": 9, "teleport": "zanterMale", "to": [-20.5, 0, 0.5]}
{"at": 12, "set": "GameManager.GameManager.cashEarned", "value": 300}
{"at": 12, "call": "GameManager.EnemyKilled"}
{"at": 12, "call": "GameManager.EnemyKilled"}
{"at": 12, "call": "GameManager.EnemyKilled"})");
}

}  // namespace
}  // namespace zn::test
