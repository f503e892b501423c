// The level fixture played by the headless runner with a script, as a player would: the
// HUD's buttons pressed by name, the reports called on the level controller, and what the
// run left behind in dump.jsonl, analytics.jsonl and the store.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Drives the game inside the test process: run() builds a command line, parses it and plays the
// fixture, and lines() then reads the files that run left in the shared data folder. GoogleTest
// builds a new fixture object for each test, so the folder starts empty.
class LevelRunnerTest : public ::testing::Test {
protected:
    int run(const std::string& script, int buildIndex) {
        const std::string scriptPath = dir.file("script.jsonl");
        // The temporary stream closes at the end of this statement, so the script is fully on disk
        // before the game opens it.
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args = {"zanter", "--headless", "--scene-file", std::string(ZN_FIXTURES_DIR) + "/level/level.json",
                                         "--scene", std::to_string(buildIndex), "--data-dir", dir.path(),
                                         "--script", scriptPath, "--seconds", "20"};
        // argv points into the strings of args, so args must be complete before this loop and
        // outlive both calls below; growing it afterwards could leave dangling pointers.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Options o;
        ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
        // When parsing already decides the outcome, its exit code is returned and no game starts.
        if (r.exit) return r.exitCode;
        return runGame(o);
    }
    std::vector<nlohmann::json> lines(const char* file) {
        std::vector<nlohmann::json> out;
        for (auto& l : readLines(dir.file(file))) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    TempDir dir;
};

// Both kills arrive at 0.6 s, during the pause begun at 0.5 s. The wait before the HUD hides takes
// 2 s of game time, so it runs from the resume at 3.1 s to about 5.1 s, which the dumps at 5.0 and
// 5.2 s bracket.
TEST_F(LevelRunnerTest, PausePlayAndCompleteThroughTheHud) {
    const int code = run(R"({"at": 0.5, "press": "PauseButton"}
{"at": 0.6, "call": "GameManager.GameManager.EnemyKilled"}
{"at": 0.6, "call": "GameManager.GameManager.EnemyKilled"}
{"at": 3.0, "dump": ["time.timeScale", "PausePanel.activeInHierarchy", "GameManager.GameManager.ended", "people_text_UI.Text.text", "InGameUI.active"]}
{"at": 3.1, "press": "ResumeButton"}
{"at": 5.0, "dump": ["GameManager.GameManager.enemiesDefeated"]}
{"at": 5.2, "dump": ["InGameUI.active", "LevelCompletePanel.activeInHierarchy"]}
{"at": 7.3, "dump": ["LevelCompletePanel.activeInHierarchy", "prefs.LevelsUnlocked", "prefs.EarnedCoins"]}
{"at": 9.5, "dump": ["coinsText.Text.text"]}
{"at": 9.6, "press": "NextButton"}
{"at": 15.0, "dump": ["scene.index"]}
{"at": 15.1, "quit": true})",
                         3);
    // The next button loads the build index after this one: level 3's scene.
    EXPECT_EQ(code, 0);
    auto d = lines("dump.jsonl");
    // Dumps are indexed in script order, so this must hold before d[5] is read.
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[5]["values"]["scene.index"], 4);
    EXPECT_EQ(d[0]["values"]["time.timeScale"], 0.0);
    EXPECT_EQ(d[0]["values"]["PausePanel.activeInHierarchy"], true);
    EXPECT_EQ(d[0]["values"]["GameManager.GameManager.ended"], true);
    EXPECT_EQ(d[0]["values"]["people_text_UI.Text.text"], "2 / 2");
    EXPECT_EQ(d[0]["values"]["InGameUI.active"], true) << "the 2 s wait stands still while paused";
    EXPECT_EQ(d[1]["values"]["GameManager.GameManager.enemiesDefeated"], 2);
    EXPECT_EQ(d[2]["values"]["InGameUI.active"], false) << "2 s of play after the resume";
    EXPECT_EQ(d[2]["values"]["LevelCompletePanel.activeInHierarchy"], false);
    EXPECT_EQ(d[3]["values"]["LevelCompletePanel.activeInHierarchy"], true);
    EXPECT_EQ(d[3]["values"]["prefs.LevelsUnlocked"], 3) << "fresh install completing level 2 (index 3)";
    EXPECT_EQ(d[3]["values"]["prefs.EarnedCoins"], 1000);
    EXPECT_EQ(d[4]["values"]["coinsText.Text.text"], "COINS: 1000");

    std::vector<std::string> steps;
    for (auto& e : lines("analytics.jsonl"))
        if (e["event"] == "LevelProgression") steps.push_back(e["param"].get<std::string>() + " " + e["value"].get<std::string>());
    // The whole sequence is compared, so an extra, missing or reordered step fails. Complete
    // follows Resume although the kills were reported while paused.
    EXPECT_EQ(steps, (std::vector<std::string>{"Started Level1", "Pause Level1", "Resume Level1", "Complete Level1",
                                               "NextLevel Level1", "Started Level3"}));
}

}  // namespace
}  // namespace zn::test
