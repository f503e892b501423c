// Level 7, "The Cousin", end to end: the bot plays it headless on a fresh data folder and
// wins it, a seed plays the same twice, and an offscreen run shows the briefing, the yard
// and the complete panel.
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

TEST(Level7, TheBotWinsItOnAFreshInstall) {
    TempDir dir;
    std::string out;
    const int code = runZanter("--headless --scene 8 --bot --seconds 200 --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("bot: 5 of 5 down"), std::string::npos) << "the watchers, the knifer and both fighting copies";
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 8);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    std::vector<std::string> progression;
    for (auto& r : readAnalyticsLog(dir.file("analytics.jsonl")))
        if (r.event == "LevelProgression") progression.push_back(r.param + ":" + r.value);
    EXPECT_EQ(progression, (std::vector<std::string>{"Started:Level7", "Complete:Level7"}));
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
    ASSERT_EQ(code, 0) << out.substr(out.size() > 3000 ? out.size() - 3000 : 0);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
}

TEST(Level7, ARunIsTheSameForTheSameSeed) {
    // Two bot runs with one seed put the player and the captors in the same places at the
    // same frames, through the first knock-out.
    auto run = [](const TempDir& dir) {
        std::ofstream(dir.file("d.jsonl"))
            << R"({"at": 15, "dump": ["zanterMale.position", "Knifer.position", "Watcher Leaner.position"]}
{"at": 30, "dump": ["zanterMale.position", "Watcher Smoker.position", "GameManager.GameManager.enemiesDefeated", "zanterMale.ThirdPersonController.health"]}
{"at": 30.1, "quit": true})"
            << "\n";
        std::string out;
        EXPECT_EQ(runZanter("--headless --seed 5 --scene 8 --bot --seconds 40 --script " + dir.file("d.jsonl") +
                                " --data-dir " + dir.path(),
                            &out),
                  0)
            << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
        std::vector<std::string> values;
        for (auto& d : readDumps(dir.path())) values.push_back(d["values"].dump());
        return values;
    };
    TempDir a, b;
    const auto first = run(a);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, run(b));
}

TEST(Level7, OffscreenFramesShowTheBriefingTheYardAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    // The bot plays and takes its screenshots; after the briefing the script moves the player
    // past the walk to the yard's back gap and settles the counts once the bot has looked into
    // the yard, so the run stays short.
    std::ofstream(dir.file("quick.jsonl")) << R"({"at": 9, "teleport": "zanterMale", "to": [27.5, 0, 32.8]}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.EnemyKilled"}
{"at": 11, "call": "GameManager.CarDestroyed"}
{"at": 11, "call": "GameManager.CarDestroyed"}
{"at": 11, "call": "GameManager.CarDestroyed"})"
                                           << "\n";
    std::string out;
    ASSERT_EQ(runZanter("--offscreen --shots-only --fps 15 --scene 8 --bot --seconds 40 --script " + dir.file("quick.jsonl") +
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
