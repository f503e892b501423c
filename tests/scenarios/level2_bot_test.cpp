// Level 2, the chop shop, end to end: the bot wins it headless on a fresh data folder with
// the hammer and with a gun, a seed plays the same each run, and an offscreen run shows the
// briefing, the yard in play and the complete panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {


TEST(Level2, TheBotWinsItOnAFreshInstall) {
    // Level 2 is build index 3: a fresh store (nothing unlocked yet) takes it to 3 and pays.
    expectBotWinsOnFreshInstall(3, 2);
}

TEST(Level2, TheBotWinsItWithAGun) {
    // The pistol's 25 never leaves a car at exactly 60, so its cars blow up without burning first.
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("SelectedWeapon", 2);
        store.SetInt("LevelsUnlocked", 3);
        store.SetInt("EarnedCoins", 250);
    }
    std::string out;
    const int code = runZanter("--headless --scene 3 --bot --seconds 300 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 3) << "the highest unlocked level, replayed, unlocks nothing new";
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1250);
}

TEST(Level2, ARunIsTheSameForTheSameSeed) {
    expectSameRunForSeed(3, 5, 40.1, R"({"at": 12, "dump": ["zanterMale.position", "Yard Patrol.position"]}
{"at": 40, "dump": ["zanterMale.position", "Yard Patrol.position", "Car1.HealthManager.health", "Gate Guard.EnemyAI.isDead"]})",
                         2);
}

TEST(Level2, OffscreenFramesShowTheBriefingTheYardAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing and takes its shots. To keep the run short the script puts
    // the guards down, sets the first car on fire and brings the player into the yard beside
    // it as the briefing closes (the bot's mid shot: the burning car, the hammer at it), then
    // wrecks the three cars.
    expectBotFramesNotBlank(dir.path(), 3, 8, 120, R"({"at": 4, "call": "Gate Guard.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 4, "call": "Yard Patrol.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 4, "call": "Garage Smoker.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 4, "call": "Car1.CarScript.GetHit", "args": [40]}
{"at": 4.5, "teleport": "zanterMale", "to": [-10.5, 0.16, 14]}
{"at": 7, "call": "Car1.CarScript.GetHit", "args": [100]}
{"at": 7.1, "call": "Car2.CarScript.GetHit", "args": [100]}
{"at": 7.2, "call": "Van.CarScript.GetHit", "args": [100]})");
}

}  // namespace
}  // namespace zn::test
