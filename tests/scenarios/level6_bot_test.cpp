// Level 6 end to end: the bot reads the briefing, plants the three charges past the guards,
// the rocket nest and the crane's missile, and the explosion cutscene completes the level;
// a seed plays the same each run; an offscreen run shows the briefing, the blast and the
// complete panel.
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

TEST(Level6, TheBotWinsItOnAFreshInstall) {
    expectBotWinsOnFreshInstall(7, 6);
}

TEST(Level6, ARunIsTheSameForTheSameSeed) {
    // Two bot runs with one seed: the player, a patrolling guard and the planting agree.
    auto run = [](const TempDir& dir) {
        std::ofstream(dir.file("d.jsonl")) << R"({"at": 18, "dump": ["zanterMale.position", "Guard Yard.position", "BombSiteA.Bomb.ld_fill"]}
{"at": 34, "dump": ["zanterMale.position", "Guard Yard.position", "zanterMale.ThirdPersonController.health", "GameManager.GameManager.enemiesDefeated"]}
{"at": 34.1, "quit": true})"
                                            << "\n";
        std::string out;
        EXPECT_EQ(runZanter("--headless --seed 9 --scene 7 --bot --seconds 40 --script " + dir.file("d.jsonl") +
                                " --data-dir " + dir.path(),
                            &out),
                  0)
            << out;
        std::vector<std::string> values;
        for (auto& l : readLines(dir.file("dump.jsonl"))) values.push_back(nlohmann::json::parse(l)["values"].dump());
        return values;
    };
    TempDir a, b;
    const auto first = run(a);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, run(b));
}

TEST(Level6, OffscreenFramesShowTheBriefingTheBlastAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing and takes its shots; the script sets the three charges once
    // the briefing is read, so the run goes straight to the explosion cutscene.
    std::ofstream(dir.file("quick.jsonl")) << R"({"at": 11, "call": "BombSiteA.Bomb.workEnd"}
{"at": 11, "call": "BombSiteB.Bomb.workEnd"}
{"at": 11, "call": "BombSiteC.Bomb.workEnd"})"
                                           << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--offscreen --shots-only --fps 5 --scene 7 --bot --seconds 60 --script " + dir.file("quick.jsonl") +
                            " --data-dir " + dir.path(),
                        &out),
              0)
        << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    expectNotBlank(dir.file("bot_briefing.png"));
    expectNotBlank(dir.file("bot_mid.png"));
    expectNotBlank(dir.file("bot_complete.png"));
}

}  // namespace
}  // namespace zn::test
