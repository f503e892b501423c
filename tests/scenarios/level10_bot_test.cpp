// Level 10, the kingpin's tower, end to end: the bot plays it headless on a fresh data folder
// and wins it (the last level pays nothing and unlocks nothing); a seed plays the same each
// run; an offscreen run shows the briefing, the blast on the stairs and the complete panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level10, TheBotWinsItOnAFreshInstall) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --scene 11 --bot --seconds 240 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    // Build index 11 is past the rewarded levels: the store is left as it was.
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), -1);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), -1);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level10", "Complete:Level10"}));
}

TEST(Level10, TheBotWinsItWithAGunAndTheFemaleBody) {
    // The steps take the hammer off a gun loadout for the cars and bare the hands after.
    TempDir dir;
    {
        Prefs store(dir.path());
        store.SetInt("SelectedCharacter", 6);
        store.SetInt("SelectedWeapon", 3);
    }
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 11 --bot --seconds 240 --data-dir " + dir.path(), &out), 0) << tailOf(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
}

TEST(Level10, ARunIsTheSameForTheSameSeed) {
    expectSameRunForSeed(11, 7, 22.1, R"({"at": 8, "dump": ["zanterMale.position", "Crew Lookout.position", "Crew Bruiser.position"]}
{"at": 22, "dump": ["zanterMale.position", "Crew Bruiser.position", "GameManager.GameManager.enemiesDefeated", "GameManager.GameManager.cashEarned"]})",
                         2);
}

TEST(Level10, OffscreenFramesShowTheBriefingTheBlastAndTheCompletePanelAndKSavesAScreenshot) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing; once it has closed it the script carries the player over
    // the cash and settles the fights, the cars and the generator, so the run stays short.
    // The bot still bares its hands (the HUD's controls show after the opening hints), looks
    // for the heavy and waits out the complete panel; K saves the player's own screenshot.
    expectBotFramesNotBlank(dir.path(), 11, 5, 40, R"({"at": 6, "teleport": "zanterMale", "to": [0, 0, -11]}
{"at": 6.1, "call": "Crew Lookout.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 6.1, "call": "Crew Bruiser.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 6.3, "teleport": "zanterMale", "to": [24, 0.16, 8]}
{"at": 6.5, "call": "Kingpin's Limo.CarScript.GetHit", "args": [100]}
{"at": 6.5, "call": "Kingpin's Coupe.CarScript.GetHit", "args": [100]}
{"at": 6.7, "call": "Generator.PropHealth.Ondamage"}
{"at": 6.7, "call": "Generator.PropHealth.Ondamage"}
{"at": 7.5, "key": "K"}
{"at": 16, "teleport": "zanterMale", "to": [24, 3.16, 28.5]}
{"at": 16.2, "call": "The Kingpin.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 16.2, "call": "Boss Gunman West.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 16.2, "call": "Boss Gunman East.EnemyAI.GetHit", "args": [1000, false, false]})",
                            {"bot_briefing.png", "bot_mid.png", "bot_complete.png", "Screenshot1.png"});
    // Screenshots on K are numbered from the store, which keeps the next number.
    EXPECT_EQ(Prefs(dir.path()).GetInt("Screenshot", -1), 2);
}

}  // namespace
}  // namespace zn::test
