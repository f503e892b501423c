// Level 10's set pieces as a player meets them, played through the real game binary on
// content/scenes/11_level10.json: the complete panel's next button after the last level
// goes back to the menu (no reward, the store untouched), the kingpin's burst and the
// single shots after it, the generator's blast throwing the heavy down the stairs, the
// heavy's gun as the price of climbing past him (screenshots on K: level10_bot_test).
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 10 with a script (one JSON command per line); the dumps' values in order.
std::vector<json> playLevel10(const TempDir& dir, const std::vector<std::string>& script) {
    return playLevelDumps(dir.path(), 11, 40, script);
}

// The intro panel's play button, pressed as soon as it shows.
const char* const kPlay = R"({"at": 3, "press": "PlayButton"})";

TEST(Level10, TheNextButtonAfterTheLastLevelGoesBackToTheMenuAndPaysNothing) {
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("LevelsUnlocked", 10);
        store.SetInt("EarnedCoins", 2500);
    }
    const auto d = playLevel10(dir, {kPlay,
                                     R"({"at": 3.5, "call": "GameManager.EnemyKilled"})",
                                     R"({"at": 3.5, "call": "GameManager.EnemyKilled"})",
                                     R"({"at": 3.5, "call": "GameManager.EnemyKilled"})",
                                     R"({"at": 3.5, "call": "GameManager.EnemyKilled"})",
                                     R"({"at": 3.5, "call": "GameManager.EnemyKilled"})",
                                     R"({"at": 3.5, "call": "GameManager.CarDestroyed"})",
                                     R"({"at": 3.5, "call": "GameManager.CarDestroyed"})",
                                     R"({"at": 3.5, "call": "GameManager.AddCash", "args": [300]})",
                                     R"({"at": 9, "dump": ["LevelCompletePanel.activeInHierarchy", "coinsText.Text.text", "cash_text_UI.Text.text"]})",
                                     R"({"at": 9.5, "press": "NextButton"})",
                                     R"({"at": 17, "dump": ["scene.index"]})",
                                     R"({"at": 17.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["LevelCompletePanel.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["coinsText.Text.text"], "THE CITY IS YOURS") << "no coin count-up: the last level pays nothing";
    EXPECT_EQ(d[0]["cash_text_UI.Text.text"], "300/300$");
    EXPECT_EQ(d[1]["scene.index"], 1) << "the last level's next button returns to the menu";
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 10);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 2500);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level10", "Complete:Level10", "NextLevel:Level10"}));
}

TEST(Level10, TheKingpinFiresHisBurstThenOneShotEveryFiveSeconds) {
    // Standing between the kingpin and his door: his front zone sees the player at once.
    TempDir dir;
    const auto d = playLevel10(dir, {kPlay,
                                     R"({"at": 4, "teleport": "zanterMale", "to": [24, 3.16, 32.8]})",
                                     R"({"at": 4.3, "dump": ["The Kingpin.EnemyAI.bulletsPerBurst", "zanterMale.ThirdPersonController.health"]})",
                                     R"({"at": 8.8, "dump": ["The Kingpin.EnemyAI.bulletsPerBurst", "zanterMale.ThirdPersonController.health"]})",
                                     R"({"at": 9.8, "dump": ["The Kingpin.EnemyAI.bulletsPerBurst", "zanterMale.ThirdPersonController.health"]})",
                                     R"({"at": 14.8, "dump": ["zanterMale.ThirdPersonController.health", "Boss Gunman West.EnemyAI.playerDetected"]})",
                                     R"({"at": 14.9, "quit": true})"});
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["The Kingpin.EnemyAI.bulletsPerBurst"], 0) << "his burst of five is asked for on the first steps on target";
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonController.health"], 88.0) << "the burst's shot lands: 12 off";
    EXPECT_EQ(d[2]["zanterMale.ThirdPersonController.health"], 76.0) << "five seconds on, one more";
    EXPECT_EQ(d[2]["The Kingpin.EnemyAI.bulletsPerBurst"], 0);
    EXPECT_EQ(d[3]["zanterMale.ThirdPersonController.health"], 64.0);
    EXPECT_EQ(d[3]["Boss Gunman West.EnemyAI.playerDetected"], false) << "being seen warns no one; a hit does";
}

TEST(Level10, SmashingTheGeneratorThrowsTheHeavyDownTheStairs) {
    TempDir dir;
    const auto d = playLevel10(dir, {kPlay,
                                     R"({"at": 3.5, "call": "Kingpin's Limo.CarScript.GetHit", "args": [100]})",
                                     R"({"at": 3.5, "call": "Kingpin's Coupe.CarScript.GetHit", "args": [100]})",
                                     R"({"at": 4, "dump": ["Stair Heavy/mixamorig:Hips.position", "ObjectiveArrow.LookAt2D.currentTarget"]})",
                                     R"({"at": 4.1, "call": "Generator.PropHealth.Ondamage"})",
                                     R"({"at": 4.2, "call": "Generator.PropHealth.Ondamage"})",
                                     R"({"at": 7, "dump": ["Stair Heavy/mixamorig:Hips.position", "Stair Heavy.EnemyAI.isDead", "Stair Heavy.StairDismount.score", "GameManager.GameManager.enemiesDefeated", "StairBlast.activeInHierarchy", "ObjectiveArrow.LookAt2D.currentTarget"]})",
                                     R"({"at": 7.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    const json& before = d[0]["Stair Heavy/mixamorig:Hips.position"];
    const json& after = d[1]["Stair Heavy/mixamorig:Hips.position"];
    EXPECT_EQ(d[0]["ObjectiveArrow.LookAt2D.currentTarget"], "Generator") << "with both cars gone the arrow shows the generator";
    EXPECT_EQ(d[1]["StairBlast.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["Stair Heavy.EnemyAI.isDead"], true) << "the fall takes him out";
    EXPECT_EQ(d[1]["GameManager.GameManager.enemiesDefeated"], 0) << "the heavy is not one of the kingpin's five";
    EXPECT_LT(after[2].get<float>(), before[2].get<float>() - 1.5f) << "thrown forward, down the flight";
    EXPECT_LT(after[1].get<float>(), before[1].get<float>() - 0.8f) << "and lower: he lies on the steps below";
    EXPECT_GT(d[1]["Stair Heavy.StairDismount.score"].get<int>(), 0) << "his limbs struck the steps hard";
    EXPECT_EQ(d[1]["ObjectiveArrow.LookAt2D.currentTarget"], "Penthouse") << "the arrow moves on to the terrace";
}

TEST(Level10, ClimbingPastTheHeavyCostsTheLevel) {
    // The heavy's gun is the reason the stairs wait for the generator: two shots kill. A
    // player who runs up beside him is level with his gun.
    TempDir dir;
    const auto d = playLevel10(dir, {kPlay,
                                     R"({"at": 4, "teleport": "zanterMale", "to": [22.6, 1.8, 20.5]})",
                                     R"({"at": 5.5, "dump": ["zanterMale.ThirdPersonController.health", "LevelFailedPanel.activeInHierarchy"]})",
                                     R"({"at": 16, "dump": ["zanterMale.ThirdPersonController.isDead", "LevelFailedPanel.activeInHierarchy"]})",
                                     R"({"at": 16.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["zanterMale.ThirdPersonController.health"], 50.0);
    EXPECT_EQ(d[0]["LevelFailedPanel.activeInHierarchy"], false);
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonController.isDead"], true);
    EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], true);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level10", "Failed:Level10"}));
}

}  // namespace
}  // namespace zn::test
