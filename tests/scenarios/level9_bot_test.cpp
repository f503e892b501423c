// Level 9 end to end: the bot plays the night market headless on a fresh data folder and
// wins it, a second run with the same seed plays the same, and an offscreen run shows the
// typed briefing, the market and the complete panel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

// What a run is at two moments: everyone's place and the counts.
constexpr const char* kProbes = R"({"at": 20, "dump": ["zanterMale.position", "Enforcer Dicer.position", "Shopper.position", "traffic1.position"]}
{"at": 45, "dump": ["zanterMale.position", "Enforcer Lookout.position", "Shopper.position", "GameManager.GameManager.enemiesDefeated"]})";

std::vector<std::string> dumpValues(const TempDir& dir) {
    std::vector<std::string> values;
    for (auto& l : readLines(dir.file("dump.jsonl"))) values.push_back(nlohmann::json::parse(l)["values"].dump());
    return values;
}

TEST(Level9, TheBotWinsItOnAFreshInstallAndASeedPlaysTheSame) {
    TempDir dir;
    std::ofstream(dir.file("probes.jsonl")) << kProbes << "\n";
    std::string out;
    const int code = runZanter("--headless --seed 9 --scene 10 --bot --seconds 300 --script " + dir.file("probes.jsonl") +
                                   " --data-dir " + dir.path(),
                               &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 10);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level9", "Complete:Level9"}));

    // The same seed again, as far as the second probe: the same places at the same frames.
    TempDir again;
    std::ofstream(again.file("probes.jsonl")) << kProbes << "\n" << R"({"at": 45.1, "quit": true})" << "\n";
    ASSERT_EQ(runZanter("--headless --seed 9 --scene 10 --bot --seconds 60 --script " + again.file("probes.jsonl") +
                            " --data-dir " + again.path(),
                        &out),
              0)
        << tailOf(out);
    const auto first = dumpValues(dir);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, dumpValues(again));
}

TEST(Level9, OffscreenFramesShowTheBriefingTheMarketAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the first page and walks to the market's gate; the script closes the
    // briefing's second page and ends the level once the bot has had its look.
    expectBotFramesNotBlank(dir.path(), 10, 6, 60, R"({"at": 6.5, "press": "EntryBriefing/Canvas/PointUI/Close"}
{"at": 12, "call": "GameManager.EnemyKilled"}
{"at": 12, "call": "GameManager.EnemyKilled"}
{"at": 12, "call": "GameManager.EnemyKilled"}
{"at": 12, "call": "GameManager.EnemyKilled"}
{"at": 12, "call": "GameManager.CarDestroyed"}
{"at": 12, "call": "GameManager.CarDestroyed"})");
}

}  // namespace
}  // namespace zn::test
