// Level 1 as a phone sends it to the background and back (once the controls are up, after
// the opening hints): the level pauses itself once per trip,
// it stays paused until the player resumes, and a
// low-memory warning drops caches without disturbing play.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(Level1Lifecycle, BackgroundPausesOnceAndTheLevelWaitsForThePlayer) {
    TempDir dir;
    std::ofstream(dir.file("life.jsonl")) << R"({"at": 3, "press": "PlayButton"}
{"at": 13, "lifecycle": "background"}
{"at": 13.2, "lifecycle": "background"}
{"at": 13.5, "dump": ["time.timeScale", "PausePanel.activeInHierarchy"]}
{"at": 14, "lifecycle": "lowMemory"}
{"at": 14.5, "lifecycle": "foreground"}
{"at": 15, "dump": ["time.timeScale", "PausePanel.activeInHierarchy"]}
{"at": 15.5, "press": "ResumeButton"}
{"at": 16, "dump": ["time.timeScale", "PausePanel.activeInHierarchy"]}
{"at": 16.5, "lifecycle": "background"}
{"at": 17, "dump": ["time.timeScale"]}
{"at": 17.1, "quit": true})";
    std::string out;
    ASSERT_EQ(runZanter("--headless --scene 2 --seconds 30 --script " + dir.file("life.jsonl") + " --data-dir " + dir.path(),
                        &out),
              0)
        << out;
    std::vector<nlohmann::json> d;
    for (auto& l : readLines(dir.file("dump.jsonl"))) d.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(d.size(), 4u) << out;
    EXPECT_EQ(d[0]["values"]["time.timeScale"], 0) << "sent to the background, the level paused itself";
    EXPECT_EQ(d[0]["values"]["PausePanel.activeInHierarchy"], true);
    EXPECT_EQ(d[1]["values"]["time.timeScale"], 0) << "back in front, it waits on the pause panel";
    EXPECT_EQ(d[1]["values"]["PausePanel.activeInHierarchy"], true);
    EXPECT_EQ(d[2]["values"]["time.timeScale"], 1);
    EXPECT_EQ(d[2]["values"]["PausePanel.activeInHierarchy"], false);
    EXPECT_EQ(d[3]["values"]["time.timeScale"], 0) << "a second trip to the background pauses again";

    int pauses = 0;
    for (auto& r : readAnalyticsLog(dir.file("analytics.jsonl")))
        if (r.event == "LevelProgression" && r.param == "Pause") ++pauses;
    EXPECT_EQ(pauses, 2) << "two trips, two pauses: a repeated background event pauses nothing";
    EXPECT_NE(out.find("low memory"), std::string::npos) << out;
}

}  // namespace
}  // namespace zn::test
