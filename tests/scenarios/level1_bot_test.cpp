// Level 1 end to end: the bot plays it headless on a fresh data folder and wins it; an
// offscreen run shows the level after its opening fade and the complete panel.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level1, TheBotWinsItOnAFreshInstall) {
    expectBotWinsOnFreshInstall(2, 1);
}

// Play must not depend on the default loadout: the bot wins with every weapon (1 the
// hammer, 2..8 guns it aims with the camera) and every character (6 the female body).
struct Loadout {
    int character, weapon;
};
// gtest prints a case by what it plays, not its bytes.
void PrintTo(const Loadout& l, std::ostream* os) { *os << "character " << l.character << ", weapon " << l.weapon; }
class Level1Loadout : public ::testing::TestWithParam<Loadout> {};

TEST_P(Level1Loadout, TheBotWinsIt) {
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("SelectedCharacter", GetParam().character);
        store.SetInt("SelectedWeapon", GetParam().weapon);
    }
    std::string out;
    const int code = runZanter("--headless --scene 2 --bot --seconds 300 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Loadouts, Level1Loadout,
                         ::testing::Values(Loadout{1, 2}, Loadout{1, 3}, Loadout{1, 4}, Loadout{1, 5}, Loadout{1, 6},
                                           Loadout{1, 7}, Loadout{1, 8}, Loadout{2, 1}, Loadout{3, 1}, Loadout{4, 1},
                                           Loadout{5, 1}, Loadout{6, 1}, Loadout{6, 2}),
                         [](const ::testing::TestParamInfo<Loadout>& i) {
                             return "Character" + std::to_string(i.param.character) + "Weapon" + std::to_string(i.param.weapon);
                         });

TEST(Level1, ReplayingItPaysAgainButUnlocksNothingNew) {
    // With level 2 unlocked, completing level 1 (index 2 = U) still pays and keeps U.
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("LevelsUnlocked", 2);
        store.SetInt("EarnedCoins", 500);
    }
    std::ofstream(dir.file("quick.jsonl")) << R"({"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"}
{"at": 4, "call": "GameManager.EnemyKilled"})"
                                           << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 2 --bot --seconds 60 --script " + dir.file("quick.jsonl") + " --data-dir " +
                            dir.path(),
                        &out),
              0)
        << out;
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 2);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1500);
}

TEST(Level1, OffscreenFramesShowTheLevelAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot takes its screenshots; the script ends the fight quickly so the run stays short.
    expectBotFramesNotBlank(dir.path(), 2, 30, 60, R"({"at": 4.5, "call": "GameManager.EnemyKilled"}
{"at": 4.5, "call": "GameManager.EnemyKilled"}
{"at": 4.5, "call": "GameManager.EnemyKilled"}
{"at": 4.5, "call": "GameManager.EnemyKilled"})",
                            {"bot_start.png", "bot_complete.png"});
    // The player stands behind the complete panel: zanter1's yellow trousers show below it.
    const Image complete = Image::readPng(dir.file("bot_complete.png"));
    ASSERT_FALSE(complete.empty());
    int trousers = 0;
    for (int y = complete.height * 78 / 100; y < complete.height * 95 / 100; y += 2)
        for (int x = complete.width * 40 / 100; x < complete.width * 60 / 100; x += 2) {
            const Color c = complete.pixel(x, y);
            if (c.r > 0.2f && c.g > 0.45f * c.r && c.b < 0.5f * c.r) ++trousers;
        }
    EXPECT_GT(trousers, 60) << "the player is not in the frame of the complete panel";
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

TEST(Level1, BeatenPlayerSeesTheFailedPanelAndRestarts) {
    TempDir dir;
    std::ofstream(dir.file("beaten.jsonl")) << R"({"at": 4, "call": "zanterMale.ThirdPersonController.Damage", "args": [60]}
{"at": 4.5, "call": "zanterMale.ThirdPersonController.Damage", "args": [60]}
{"at": 11, "dump": ["LevelFailedPanel.activeInHierarchy", "zanterMale.ThirdPersonController.isDead"]}
{"at": 11.5, "press": "FailedRestartButton"}
{"at": 13, "dump": ["scene.index", "LevelFailedPanel.activeInHierarchy", "zanterMale.ThirdPersonController.health", "GameManager.GameManager.enemiesDefeated"]}
{"at": 13.1, "quit": true})"
                                            << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 2 --seconds 30 --script " + dir.file("beaten.jsonl") + " --data-dir " + dir.path(), &out),
              0)
        << out;
    std::vector<nlohmann::json> d;
    for (auto& l : readLines(dir.file("dump.jsonl"))) d.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["values"]["zanterMale.ThirdPersonController.isDead"], true);
    EXPECT_EQ(d[0]["values"]["LevelFailedPanel.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["values"]["scene.index"], 2);
    EXPECT_EQ(d[1]["values"]["LevelFailedPanel.activeInHierarchy"], false) << "the level started again";
    EXPECT_EQ(d[1]["values"]["zanterMale.ThirdPersonController.health"], 100.0);
    EXPECT_EQ(progressionSteps(dir.path()), (std::vector<std::string>{"Started", "Failed", "Restart", "Started"}));
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), -1) << "a failed level unlocks nothing";
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

TEST(Level1, ARunIsTheSameForTheSameSeed) {
    // Two bot runs with one seed put every actor in the same place at the same frames.
    expectSameRunForSeed(2, 5, 24.1, R"({"at": 6, "dump": ["zanterMale.position", "Thug Walker.position", "Pedestrian 1.position"]}
{"at": 24, "dump": ["zanterMale.position", "Thug Walker.position", "Pedestrian 1.position", "GameManager.GameManager.enemiesDefeated"]})",
                         2);
}

}  // namespace
}  // namespace zn::test
