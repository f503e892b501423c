// Level 2, the chop shop, end to end: the bot wins it headless on a fresh data folder with
// the hammer and with a gun, a seed plays the same each run, and an offscreen run shows the
// briefing, the yard in play and the complete panel.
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

std::vector<std::string> progression(const TempDir& dir) {
    std::vector<std::string> out;
    for (auto& r : readAnalyticsLog(dir.file("analytics.jsonl")))
        if (r.event == "LevelProgression") out.push_back(r.param + ":" + r.value);
    return out;
}

TEST(Level2, TheBotWinsItOnAFreshInstall) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --scene 3 --bot --seconds 300 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tail(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    // Level 2 is build index 3: a fresh store (nothing unlocked yet) takes it to 3 and pays.
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 3);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    EXPECT_EQ(progression(dir), (std::vector<std::string>{"Started:Level2", "Complete:Level2"}));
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
    ASSERT_EQ(code, 0) << tail(out);
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 3) << "the highest unlocked level, replayed, unlocks nothing new";
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1250);
}

TEST(Level2, ARunIsTheSameForTheSameSeed) {
    auto run = [](const TempDir& dir) {
        std::ofstream(dir.file("d.jsonl")) << R"({"at": 12, "dump": ["zanterMale.position", "Yard Patrol.position"]}
{"at": 40, "dump": ["zanterMale.position", "Yard Patrol.position", "Car1.HealthManager.health", "Gate Guard.EnemyAI.isDead"]}
{"at": 40.1, "quit": true})"
                                            << "\n";
        std::string out;
        EXPECT_EQ(runZanter("--headless --seed 5 --scene 3 --bot --seconds 60 --script " + dir.file("d.jsonl") + " --data-dir " +
                                dir.path(),
                            &out),
                  0)
            << tail(out);
        std::vector<std::string> values;
        for (auto& l : readLines(dir.file("dump.jsonl"))) values.push_back(nlohmann::json::parse(l)["values"].dump());
        return values;
    };
    TempDir a, b;
    const auto first = run(a);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, run(b));
}

TEST(Level2, OffscreenFramesShowTheBriefingTheYardAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot reads the briefing and takes its shots. To keep the run short the script puts
    // the guards down, sets the first car on fire and brings the player into the yard beside
    // it as the briefing closes (the bot's mid shot: the burning car, the hammer at it), then
    // wrecks the three cars.
    std::ofstream(dir.file("quick.jsonl")) << R"({"at": 4, "call": "Gate Guard.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 4, "call": "Yard Patrol.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 4, "call": "Garage Smoker.EnemyAI.GetHit", "args": [1000, false, false]}
{"at": 4, "call": "Car1.CarScript.GetHit", "args": [40]}
{"at": 4.5, "teleport": "zanterMale", "to": [-10.5, 0.16, 14]}
{"at": 7, "call": "Car1.CarScript.GetHit", "args": [100]}
{"at": 7.1, "call": "Car2.CarScript.GetHit", "args": [100]}
{"at": 7.2, "call": "Van.CarScript.GetHit", "args": [100]})"
                                           << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--offscreen --shots-only --fps 8 --scene 3 --bot --seconds 120 --script " + dir.file("quick.jsonl") +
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
