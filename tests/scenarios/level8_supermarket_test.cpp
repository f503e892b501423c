// Level 8, the supermarket, played through the real game binary on
// content/scenes/9_level8.json: the bot wins it on a fresh install; the shooter-kit gunmen
// die to a hammer swing (not to an idle hammer) and to the getaway car at speed, are counted
// through the delayed count, and the last one brings the sirens; their rifles can shoot the
// player down; the cash counter keeps its
// "$" form and decides nothing; a seed plays the same; and an offscreen run shows the
// briefing, the store and the complete panel.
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

// Plays level 8 with a script (one JSON command per line); the values of its dumps in order.
std::vector<json> playLevel8(const TempDir& dir, const std::vector<std::string>& script) {
    return playLevelDumps(dir.path(), 9, 60, script);
}

TEST(Level8, TheBotWinsItOnAFreshInstall) {
    const std::string out = expectBotWinsOnFreshInstall(9, 8);
    EXPECT_NE(out.find("bot: 4 of 4 down"), std::string::npos);
}

TEST(Level8, AHammerSwingKillsAGunmanButAnIdleHammerDoesNot) {
    TempDir dir;
    // The player stands facing the aisle gunman, its hammer touching him; then one swing.
    auto d = playLevel8(dir, {R"({"at": 2.6, "press": "PlayButton"})",
                              R"({"at": 11, "teleport": "zanterMale", "to": [-29.1, 0.16, 26]})",
                              R"({"at": 12, "dump": ["Gunman Aisle.CharacterHealth.isDead", "GameManager.GameManager.enemiesDefeated"]})",
                              R"({"at": 12.1, "press": "MeleeButton1"})",
                              R"({"at": 15, "dump": ["Gunman Aisle.CharacterHealth.isDead", "GameManager.GameManager.enemiesDefeated", "people_text_UI.Text.text", "Gunman Aisle/radarSprite.active"]})",
                              R"({"at": 15.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["Gunman Aisle.CharacterHealth.isDead"], false) << "a hammer that is not swinging does nothing";
    EXPECT_EQ(d[1]["Gunman Aisle.CharacterHealth.isDead"], true);
    EXPECT_EQ(d[1]["GameManager.GameManager.enemiesDefeated"], 1);
    EXPECT_EQ(d[1]["people_text_UI.Text.text"], "1 / 4");
    EXPECT_EQ(d[1]["Gunman Aisle/radarSprite.active"], false) << "its radar mark goes";
}

TEST(Level8, TheGetawayCarAtSpeedKillsAGunman) {
    TempDir dir;
    // A car park gunman stepped into the street ahead of the car; the player gets in and
    // puts its foot down.
    auto d = playLevel8(dir, {R"({"at": 2.6, "press": "PlayButton"})",
                              R"({"at": 11, "teleport": "Gunman Lot West", "to": [-28, 0, 3]})",
                              R"({"at": 11, "teleport": "zanterMale", "to": [-14, 0, 1.2]})",
                              R"({"at": 11.6, "press": "EnterCarDoor_UI"})",
                              R"({"at": 13.5, "dump": ["vehicleControls.activeInHierarchy", "Gunman Lot West.CharacterHealth.isDead"]})",
                              R"({"at": 13.6, "down": "Accelerate"})",
                              R"({"at": 17, "dump": ["GetawayCar.position", "Gunman Lot West.CharacterHealth.isDead", "GameManager.GameManager.enemiesDefeated"]})",
                              R"({"at": 17.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["vehicleControls.activeInHierarchy"], true) << "in the car";
    EXPECT_EQ(d[0]["Gunman Lot West.CharacterHealth.isDead"], false);
    EXPECT_LT(d[1]["GetawayCar.position"][0].get<double>(), -20.0) << "the car drove down the street";
    EXPECT_EQ(d[1]["Gunman Lot West.CharacterHealth.isDead"], true);
    EXPECT_EQ(d[1]["GameManager.GameManager.enemiesDefeated"], 1);
}

TEST(Level8, AGunmanInTheOpenShootsThePlayerDownAndTheLevelFails) {
    TempDir dir;
    // The player walks out into the car park in front of a gunman and stays there.
    std::vector<std::string> script = {R"({"at": 2.6, "press": "PlayButton"})",
                                       R"({"at": 4, "teleport": "zanterMale", "to": [-32, 0.2, -14]})",
                                       R"({"at": 7, "dump": ["zanterMale.ThirdPersonController.health", "Gunman Lot West.AIFighter.canSeeTarget"]})",
                                       R"({"at": 34, "dump": ["zanterMale.ThirdPersonController.isDead", "LevelFailedPanel.activeInHierarchy"]})",
                                       R"({"at": 34.1, "quit": true})"};
    auto d = playLevel8(dir, script);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["Gunman Lot West.AIFighter.canSeeTarget"], true);
    EXPECT_LT(d[0]["zanterMale.ThirdPersonController.health"].get<double>(), 100.0) << "his rifle hurts";
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonController.isDead"], true);
    EXPECT_EQ(d[1]["LevelFailedPanel.activeInHierarchy"], true);
}

TEST(Level8, TheLastGunmanBringsTheSirensAndTheLevelCompletesAfterTheDelayedCount) {
    TempDir dir;
    auto d = playLevel8(dir, {R"({"at": 2.6, "press": "PlayButton"})",
                              R"({"at": 4, "call": "Gunman Aisle.CharacterHealth.Deal", "args": [100]})",
                              R"({"at": 4, "call": "Gunman Stockroom.CharacterHealth.Deal", "args": [100]})",
                              R"({"at": 4, "call": "Gunman Lot West.CharacterHealth.Deal", "args": [100]})",
                              R"({"at": 4.5, "dump": ["Sirens.active", "ObjectiveArrow.LookAt2D.currentTargetNumber"]})",
                              R"({"at": 6, "call": "Gunman Lot South.CharacterHealth.Deal", "args": [100]})",
                              R"({"at": 6.1, "dump": ["Sirens.active", "people_text_UI.Text.text"]})",
                              R"({"at": 9.7, "dump": ["LevelCompletePanel.activeInHierarchy"]})",
                              R"({"at": 12, "dump": ["LevelCompletePanel.activeInHierarchy"]})",
                              R"({"at": 12.1, "quit": true})"});
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["Sirens.active"], false) << "not before the last one";
    EXPECT_EQ(d[0]["ObjectiveArrow.LookAt2D.currentTargetNumber"], 3) << "each fall moves the arrow on";
    EXPECT_EQ(d[1]["Sirens.active"], true);
    EXPECT_EQ(d[1]["people_text_UI.Text.text"], "4 / 4");
    // The count is tested 2 s after the last fall, and the complete sequence waits 2 s more.
    EXPECT_EQ(d[2]["LevelCompletePanel.activeInHierarchy"], false);
    EXPECT_EQ(d[3]["LevelCompletePanel.activeInHierarchy"], true);
}

TEST(Level8, TheCashCounterShowsDollarsAndDecidesNothing) {
    TempDir dir;
    auto d = playLevel8(dir, {R"({"at": 0.5, "dump": ["cash_text_UI.Text.text"]})",
                              R"({"at": 2.6, "press": "PlayButton"})",
                              R"({"at": 3, "teleport": "zanterMale", "to": [-35, 0.16, 17.5]})",
                              R"({"at": 3.4, "dump": ["cash_text_UI.Text.text"]})",
                              R"({"at": 3.5, "teleport": "zanterMale", "to": [-31.5, 0.16, 17.5]})",
                              R"({"at": 3.9, "teleport": "zanterMale", "to": [-16.5, 0.16, 17.5]})",
                              R"({"at": 4.3, "dump": ["cash_text_UI.Text.text", "GameManager.GameManager.cashEarned"]})",
                              R"({"at": 9, "dump": ["LevelCompletePanel.activeInHierarchy"]})",
                              R"({"at": 9.1, "quit": true})"});
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["cash_text_UI.Text.text"], "0 $ ");
    EXPECT_EQ(d[1]["cash_text_UI.Text.text"], "100/300$");
    EXPECT_EQ(d[2]["cash_text_UI.Text.text"], "300/300$");
    EXPECT_EQ(d[3]["LevelCompletePanel.activeInHierarchy"], false) << "only the gunmen finish the level";
}

TEST(Level8, ARunIsTheSameForTheSameSeed) {
    expectSameRunForSeed(9, 4, 26.1, R"({"at": 14, "dump": ["zanterMale.position", "Gunman Aisle.eulerAngles"]}
{"at": 26, "dump": ["zanterMale.position", "GameManager.GameManager.enemiesDefeated", "Gunman Stockroom.eulerAngles"]})",
                         2);
}

TEST(Level8, OffscreenFramesShowTheBriefingTheStoreAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing and walks in; once it is through the door the script takes
    // the four gunmen down so the run stays short.
    expectBotFramesNotBlank(dir.path(), 9, 10, 60, R"({"at": 17, "call": "Gunman Aisle.CharacterHealth.Deal", "args": [100]}
{"at": 17, "call": "Gunman Stockroom.CharacterHealth.Deal", "args": [100]}
{"at": 17, "call": "Gunman Lot West.CharacterHealth.Deal", "args": [100]}
{"at": 17, "call": "Gunman Lot South.CharacterHealth.Deal", "args": [100]})");
}

}  // namespace
}  // namespace zn::test
