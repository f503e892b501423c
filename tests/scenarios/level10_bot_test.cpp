// Level 10, the kingpin's tower, end to end: the bot plays it headless on a fresh data folder
// and wins it (the last level pays nothing and unlocks nothing); a seed plays the same each
// run; an offscreen run shows the briefing, the blast on the stairs and the complete panel.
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

std::string tail(const std::string& out) { return out.substr(out.size() > 3000 ? out.size() - 3000 : 0); }

TEST(Level10, TheBotWinsItOnAFreshInstall) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --scene 11 --bot --seconds 240 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tail(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    // Build index 11 is past the rewarded levels: the store is left as it was.
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), -1);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), -1);
    std::vector<std::string> progression;
    for (auto& r : readAnalyticsLog(dir.file("analytics.jsonl")))
        if (r.event == "LevelProgression") progression.push_back(r.param + ":" + r.value);
    EXPECT_EQ(progression, (std::vector<std::string>{"Started:Level10", "Complete:Level10"}));
}

TEST(Level10, ARunIsTheSameForTheSameSeed) {
    auto run = [](const TempDir& dir) {
        std::ofstream(dir.file("d.jsonl")) << R"({"at": 8, "dump": ["zanterMale.position", "Crew Lookout.position", "Crew Bruiser.position"]}
{"at": 22, "dump": ["zanterMale.position", "Crew Bruiser.position", "GameManager.GameManager.enemiesDefeated", "GameManager.GameManager.cashEarned"]}
{"at": 22.1, "quit": true})"
                                            << "\n";
        std::string out;
        EXPECT_EQ(runZanter("--headless --seed 7 --scene 11 --bot --seconds 30 --script " + dir.file("d.jsonl") +
                                " --data-dir " + dir.path(),
                            &out),
                  0)
            << tail(out);
        std::vector<std::string> values;
        for (auto& d : readDumps(dir.path())) values.push_back(d["values"].dump());
        return values;
    };
    TempDir a, b;
    const auto first = run(a);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, run(b));
}

TEST(Level10, OffscreenFramesShowTheBriefingTheBlastAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The script settles the street and the forecourt so the run stays short; the bot reads
    // the briefing, picks up the cash, smashes the generator and takes the terrace itself.
    std::ofstream(dir.file("quick.jsonl")) << R"({"at": 3, "call": "Crew Lookout.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 3, "call": "Crew Bruiser.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 3, "call": "Kingpin's Limo.CarScript.GetHit", "args": [100]}
{"at": 3, "call": "Kingpin's Coupe.CarScript.GetHit", "args": [100]})"
                                           << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--offscreen --fps 15 --scene 11 --bot --seconds 200 --script " + dir.file("quick.jsonl") +
                            " --data-dir " + dir.path(),
                        &out),
              0)
        << tail(out);
    expectNotBlank(dir.file("bot_briefing.png"));
    expectNotBlank(dir.file("bot_mid.png"));
    expectNotBlank(dir.file("bot_complete.png"));
}

}  // namespace
}  // namespace zn::test
