// Level 7, "The Cousin", end to end: the bot plays it headless on a fresh data folder and
// wins it, a seed plays the same twice, and an offscreen run shows the briefing, the yard
// and the complete panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level7, TheBotWinsItOnAFreshInstall) {
    const std::string out = expectBotWinsOnFreshInstall(8, 7);
    EXPECT_NE(out.find("bot: 5 of 5 down"), std::string::npos) << "the watchers, the knifer and both fighting copies";
}

TEST(Level7, TheBotWinsItAsTheWomanWithAGun) {
    // The female body holds its own hammer; with a gun chosen, the weapon button's first
    // step is still the hammer the fighting copies and the cars need.
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("SelectedCharacter", 6);
        store.SetInt("SelectedWeapon", 3);
    }
    std::string out;
    const int code = runZanter("--headless --scene 8 --bot --seconds 200 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
}

TEST(Level7, ARunIsTheSameForTheSameSeed) {
    // Two bot runs with one seed put the player and the captors in the same places at the
    // same frames, through the first knock-out.
    expectSameRunForSeed(8, 5, 30.1, R"({"at": 15, "dump": ["zanterMale.position", "Knifer.position", "Watcher Leaner.position"]}
{"at": 30, "dump": ["zanterMale.position", "Watcher Smoker.position", "GameManager.GameManager.enemiesDefeated", "zanterMale.ThirdPersonController.health"]})",
                         2);
}

TEST(Level7, OffscreenFramesShowTheBriefingTheYardAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot plays and takes its screenshots; after the briefing the script moves the player
    // past the walk to the yard's back gap and settles the counts once the bot has looked into
    // the yard, so the run stays short.
    expectBotFramesNotBlank(dir.path(), 8, 15, 40, R"({"at": 9, "teleport": "zanterMale", "to": [27.5, 0, 32.8]}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.CarDestroyed"}
{"at": 11, "call": "GameManager.CarDestroyed"}
{"at": 11, "call": "GameManager.CarDestroyed"})");
}

}  // namespace
}  // namespace zn::test
