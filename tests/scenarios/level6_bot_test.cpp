// Level 6 end to end: the bot reads the briefing, plants the three charges past the guards,
// the rocket nest and the crane's missile, and the explosion cutscene completes the level;
// a seed plays the same each run; an offscreen run shows the briefing, the blast and the
// complete panel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level6, TheBotWinsItOnAFreshInstall) {
    expectBotWinsOnFreshInstall(7, 6);
}

TEST(Level6, ARunIsTheSameForTheSameSeed) {
    // Two bot runs with one seed: the player, a patrolling guard and the planting agree.
    expectSameRunForSeed(7, 9, 34.1, R"({"at": 18, "dump": ["zanterMale.position", "Guard Yard.position", "BombSiteA.Bomb.ld_fill"]}
{"at": 34, "dump": ["zanterMale.position", "Guard Yard.position", "zanterMale.ThirdPersonController.health", "GameManager.GameManager.enemiesDefeated"]})",
                         2);
}

TEST(Level6, OffscreenFramesShowTheBriefingTheBlastAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing and takes its shots; the script sets the three charges once
    // the briefing is read, so the run goes straight to the explosion cutscene.
    expectBotFramesNotBlank(dir.path(), 7, 5, 60, R"({"at": 11, "call": "BombSiteA.Bomb.workEnd"}
{"at": 11, "call": "BombSiteB.Bomb.workEnd"}
{"at": 11, "call": "BombSiteC.Bomb.workEnd"})");
}

}  // namespace
}  // namespace zn::test
