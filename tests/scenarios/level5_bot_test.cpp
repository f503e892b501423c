// Level 5 ("Getaway") end to end: the bot reads the briefing, goes round the watchman,
// steals the car and drives it to the garage with the wheel and then the steering buttons,
// on a fresh data folder; a seed plays the same twice; an offscreen run shows the
// briefing, the drive and the complete panel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;


TEST(Level5, TheBotWinsItOnAFreshInstallWithTheWheelAndTheButtons) {
    TempDir dir;
    // Every two seconds: where the car is and which steering controls the HUD shows.
    {
        std::ofstream script(dir.file("watch.jsonl"));
        for (int t = 2; t <= 110; t += 2)
            script << R"({"at": )" << t
                   << R"(, "dump": ["GetawayCar.position", "steerUI_Car.activeInHierarchy", "buttonUI_Car.activeInHierarchy", "caughtText.activeInHierarchy"]})"
                   << "\n";
    }
    std::string out;
    const int code = runZanter("--headless --scene 6 --bot --seconds 150 --script " + dir.file("watch.jsonl") + " --data-dir " + dir.path(), &out);
    ASSERT_EQ(code, 0) << tailOf(out);
    EXPECT_NE(out.find("bot: level complete"), std::string::npos);
    Prefs store(dir.path());
    EXPECT_EQ(store.GetInt("LevelsUnlocked", -1), 6);
    EXPECT_EQ(store.GetInt("EarnedCoins", -1), 1000);
    EXPECT_EQ(levelProgression(dir.path()), (std::vector<std::string>{"Started:Level5", "Complete:Level5"}));

    bool byWheel = false, byButtons = false;
    json last;
    for (const json& d : readDumps(dir.path())) {
        const json& v = d["values"];
        EXPECT_EQ(v["caughtText.activeInHierarchy"], false) << "the watchman never saw the player";
        byWheel = byWheel || v["steerUI_Car.activeInHierarchy"] == true;
        byButtons = byButtons || v["buttonUI_Car.activeInHierarchy"] == true;
        last = v;
    }
    EXPECT_TRUE(byWheel) << "part of the way on the steering wheel";
    EXPECT_TRUE(byButtons) << "part of the way on the steering buttons";
    ASSERT_FALSE(last.is_null());
    // The car stands in the garage bay (x 33..47, z 9..19).
    const float x = last["GetawayCar.position"][0].get<float>(), z = last["GetawayCar.position"][2].get<float>();
    EXPECT_GT(x, 36.0f);
    EXPECT_LT(x, 47.0f);
    EXPECT_NEAR(z, 14.0f, 3.0f);
}

TEST(Level5, ARunIsTheSameForTheSameSeed) {
    expectSameRunForSeed(6, 9, 40.1, R"({"at": 20, "dump": ["zanterMale.position", "GetawayCar.position"]}
{"at": 40, "dump": ["zanterMale.position", "GetawayCar.position", "Watchman.position"]})",
                         2);
}

TEST(Level5, OffscreenFramesShowTheBriefingTheDriveAndTheCompletePanel) {
    if (std::getenv("ZN_SKIP_GL_TESTS")) GTEST_SKIP() << "GL tests switched off";
    TempDir dir;
    {
        // A second play at low quality, and the walk round the car park skipped: the
        // frames that matter are the briefing, the drive and the end.
        Prefs store(dir.path());
        store.SetInt("TutorialHint", 1);
        store.SetInt("Graphics", 0);
    }
    expectBotFramesNotBlank(dir.path(), 6, 8, 60, R"({"at": 9.5, "teleport": "zanterMale", "to": [-44.2, 0, -21.8]})");
}

}  // namespace
}  // namespace zn::test
