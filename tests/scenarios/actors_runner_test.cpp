// Opponents through the headless runner: placed templates, hits by script, dumped state.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "game/actors/Links.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Runs the game in the test's process from a scene and a script written to a temporary folder,
// then judges it by the files left there. gtest builds a new fixture for each test, so no test
// reads another's dumps.
class ActorsRunnerTest : public ::testing::Test {
protected:
    // peerNames() hands out state shared by the whole process. Without this reset, the
    // "ProbeLevel" set by the first test would still hold in the second, which relies on the real
    // GameManager.
    void TearDown() override { actors::peerNames() = actors::PeerNames{}; }
    // Plays `sceneJson` headless with the script; the values of the last dump.
    nlohmann::json runAndDump(const std::string& sceneJson, const std::string& script) {
        const std::string scene = dir.file("scene.json");
        std::ofstream(scene) << sceneJson;
        const std::string scriptPath = dir.file("script.jsonl");
        std::ofstream(scriptPath) << script;
        std::vector<std::string> args = {"zanter", "--headless", "--scene-file", scene, "--data-dir", dir.path(),
                                         "--seconds", "10", "--script", scriptPath};
        std::vector<char*> argv;
        // The pointers refer to the buffers of `args`, so no word may be added after this loop.
        for (auto& a : args) argv.push_back(a.data());
        Options o;
        ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
        // ASSERT macros return without a value and cannot be used in a function that returns one,
        // so the checks here report a failure and carry on.
        EXPECT_FALSE(r.exit);
        EXPECT_EQ(runGame(o), 0);
        auto lines = readLines(dir.file("dump.jsonl"));
        EXPECT_FALSE(lines.empty());
        // As the check above does not stop the function, this guards back() against an empty list.
        // The caller then gets a null value, and its comparisons fail instead of crashing.
        return lines.empty() ? nlohmann::json() : nlohmann::json::parse(lines.back())["values"];
    }
    // For tests that need the values between the first dump and the last, in the order the script
    // asked for them.
    std::vector<nlohmann::json> dumps() {
        std::vector<nlohmann::json> out;
        for (auto& l : readLines(dir.file("dump.jsonl"))) out.push_back(nlohmann::json::parse(l)["values"]);
        return out;
    }
    TempDir dir;
};

TEST_F(ActorsRunnerTest, AThugDiesAtTheThirdGunHitAndThePedestrianFlees) {
    // Must be set before the run, so that kills are reported to the ProbeLevel component of this
    // scene.
    actors::peerNames().level = "ProbeLevel";  // the level stand-in counts kills
    auto v = runAndDump(R"({"name": "street", "partial": "opponents on a street with a stand-in player", "objects": [
            {"name": "GameManager", "components": [{"type": "ProbeLevel", "levelEnemies": 2}]},
            {"name": "Player", "tag": "Player", "position": [0, 0, -6]},
            {"template": "thug", "id": "t1", "name": "thug1", "position": [0, 0, 0]},
            {"template": "pedestrian", "id": "p1", "name": "ped1", "position": [4, 0, 0]}]})",
                        R"({"at": 0.5, "call": "thug1.EnemyAI.GetHit", "args": [40, true, false]}
{"at": 0.6, "call": "thug1.EnemyAI.GetHit", "args": [40, true, false]}
{"at": 0.7, "dump": ["thug1.HealthManager.health", "thug1/HealthBar/Bar.active"]}
{"at": 0.8, "call": "thug1.EnemyAI.GetHit", "args": [40, true, false]}
{"at": 0.9, "call": "ped1.NPCScript.GetHit", "args": [10, false, false]}
{"at": 1.2, "dump": ["thug1.HealthManager.health", "thug1.EnemyAI.isDead", "thug1.tag", "thug1/radarSprite.active", "GameManager.ProbeLevel.kills", "ped1.NPCScript.isRunToSafe", "ped1.HealthManager.health"]}
{"at": 6.5, "dump": ["ped1.NPCScript.isRunToSafe", "ped1.NPCScript.canBeTargeted", "thug1/HealthBar/Bar.active"]}
{"at": 6.6, "quit": true})");
    // `v` is the dump at 6.5 s. The hit lands at 0.9 s, so flight is due at about 5.9 s: the dump
    // at 1.2 s must still say false, and this one true.
    EXPECT_EQ(v["ped1.NPCScript.isRunToSafe"], true) << "it flees 5 s after the hit";
    EXPECT_EQ(v["ped1.NPCScript.canBeTargeted"], false);
    const auto lines = readLines(dir.file("dump.jsonl"));
    // An ASSERT, because the lines are indexed below and a missing one would be read out of
    // bounds.
    ASSERT_EQ(lines.size(), 3u);
    auto first = nlohmann::json::parse(lines[0])["values"];
    auto second = nlohmann::json::parse(lines[1])["values"];
    // Taken at 0.7 s, after two hits of 40: 20 left means the thug began with 100. The third hit
    // would make it -20, but the next dump must show 0, so health stops at zero.
    EXPECT_EQ(first["thug1.HealthManager.health"], 20);
    EXPECT_EQ(second["thug1.HealthManager.health"], 0);
    EXPECT_EQ(second["thug1.EnemyAI.isDead"], true);
    EXPECT_EQ(second["thug1.tag"], "Untagged");
    EXPECT_EQ(second["thug1/radarSprite.active"], false);
    EXPECT_EQ(second["GameManager.ProbeLevel.kills"], 1);
    EXPECT_EQ(second["ped1.NPCScript.isRunToSafe"], false);
    EXPECT_EQ(second["ped1.HealthManager.health"], 40);
    // A path whose object no longer exists is dumped as null, which tells a destroyed bar from one
    // merely switched off, which would read false.
    EXPECT_TRUE(v["thug1/HealthBar/Bar.active"].is_null()) << "the bar of the dead thug is gone";
}

// The real level controller and HUD: two thugs killed by hits complete a level whose rule
// is "all enemies killed", each kill reported once.
TEST_F(ActorsRunnerTest, TwoKilledThugsCompleteTheLevel) {
    // thug1 falls to a single hit of 1000, thug2 to three of 40. The hit on thug1 at 1.0 s comes
    // after its death and must not add a third kill. The returned last dump is not used, since all
    // three are read below.
    runAndDump(R"({"name": "street", "partial": "opponents on a street with a stand-in player", "objects": [
            {"name": "GameManager", "components": [{"type": "GameManager", "levelEnemies": 2,
              "levelCompleteCondition": "EnemiesKilled", "uicontroller": "hud"}]},
            {"template": "hud", "id": "hud", "override": {"UIController": {"Levelno": 1}}},
            {"name": "Player", "tag": "Player", "position": [0, 0, -6]},
            {"template": "thug", "name": "thug1", "position": [0, 0, 0]},
            {"template": "thug", "name": "thug2", "position": [3, 0, 0]}]})",
               R"({"at": 0.5, "call": "thug1.EnemyAI.GetHit", "args": [1000, true, true]}
{"at": 0.6, "dump": ["GameManager.GameManager.enemiesDefeated", "GameManager.GameManager.ended", "people_text_UI.Text.text"]}
{"at": 0.7, "call": "thug2.EnemyAI.GetHit", "args": [40, true, false]}
{"at": 0.8, "call": "thug2.EnemyAI.GetHit", "args": [40, true, false]}
{"at": 0.9, "call": "thug2.EnemyAI.GetHit", "args": [40, true, true]}
{"at": 1.0, "call": "thug1.EnemyAI.GetHit", "args": [40, true, false]}
{"at": 1.1, "dump": ["GameManager.GameManager.enemiesDefeated", "GameManager.GameManager.ended", "people_text_UI.Text.text", "LevelCompletePanel.activeInHierarchy"]}
{"at": 5.5, "dump": ["GameManager.GameManager.enemiesDefeated", "LevelCompletePanel.activeInHierarchy"]}
{"at": 5.6, "quit": true})");
    const auto d = dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["GameManager.GameManager.enemiesDefeated"], 1);
    EXPECT_EQ(d[0]["GameManager.GameManager.ended"], false) << "one of two is not the level";
    EXPECT_EQ(d[0]["people_text_UI.Text.text"], "1 / 2");
    EXPECT_EQ(d[1]["GameManager.GameManager.enemiesDefeated"], 2) << "one report per thug, none for a hit on the dead";
    // The level counts as ended at 1.1 s while its panel is still hidden; the panel must be up by
    // 5.5 s. A change to the length of the sequence has to keep it between these two dumps, or
    // their times must move.
    EXPECT_EQ(d[1]["GameManager.GameManager.ended"], true) << "the level-complete sequence has begun";
    EXPECT_EQ(d[1]["people_text_UI.Text.text"], "2 / 2");
    EXPECT_EQ(d[1]["LevelCompletePanel.activeInHierarchy"], false) << "the panel waits for the sequence";
    EXPECT_EQ(d[2]["GameManager.GameManager.enemiesDefeated"], 2);
    EXPECT_EQ(d[2]["LevelCompletePanel.activeInHierarchy"], true);
    // Collects the steps of the level's progress in the order they were logged. Other steps may be
    // among them, so the check counts "Complete" alone: none would mean the end was not reported,
    // two that it was reported again.
    std::vector<std::string> steps;
    for (auto& l : readLines(dir.file("analytics.jsonl"))) {
        auto e = nlohmann::json::parse(l);
        if (e["event"] == "LevelProgression") steps.push_back(e["param"].get<std::string>());
    }
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "Complete"), 1);
}

}  // namespace
}  // namespace zn::test
