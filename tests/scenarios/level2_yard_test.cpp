// Level 2's set pieces as a player meets them, scripted on content/scenes/3_level2.json:
// the chop shop's cars come out one at a time, each wreck moving both objective arrows on,
// burning at 60 and swapped for its wreck; the one-page briefing offers no "Next"; bare hands
// do nothing to a car, and the WEAPON button always gives the hammer back.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 2 headless (no bot) with a script; the dumps in order.
std::vector<json> playLevel2(const TempDir& dir, const std::string& script) {
    std::ofstream(dir.file("s.jsonl")) << script << "\n";
    std::string out;
    const int code = runZanter("--headless --scene 3 --seconds 30 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path(), &out);
    EXPECT_EQ(code, 0) << tailOf(out);
    std::vector<json> dumps;
    for (const std::string& l : readLines(dir.file("dump.jsonl"))) dumps.push_back(json::parse(l)["values"]);
    return dumps;
}

TEST(Level2Yard, EachWreckBringsTheNextCarAndMovesTheArrowsOn) {
    TempDir dir;
    const std::string arrows = R"("ObjectiveArrow.LookAt2D.currentTarget", "ViewArrow.LookAt.currentTarget", "ObjectiveArrow.active", "ViewArrow.active", "cars_text_UI.Text.text")";
    const auto d = playLevel2(dir, R"({"at": 0.5, "dump": ["Car2.active", "Van.active", "Briefing/Canvas/PointUI/Next.active", )" + arrows + R"(]}
{"at": 1.0, "call": "Car1.CarScript.GetHit", "args": [20]}
{"at": 1.1, "call": "Car1.CarScript.GetHit", "args": [20]}
{"at": 1.2, "dump": ["Car1.HealthManager.health", "Car1/Fire.active", "Car2.active"]}
{"at": 1.5, "call": "Car1.CarScript.GetHit", "args": [60]}
{"at": 1.55, "dump": ["Car2.active", "Van.active", )" + arrows + R"(]}
{"at": 1.9, "dump": ["Car1.active", "Wreck1.active"]}
{"at": 2.0, "call": "Car2.CarScript.GetHit", "args": [100]}
{"at": 2.05, "dump": ["Van.active", )" + arrows + R"(]}
{"at": 3.0, "call": "Van.CarScript.GetHit", "args": [100]}
{"at": 3.05, "dump": [)" + arrows + R"(, "Van/radarSprite.active"]}
{"at": 3.5, "dump": ["Van.active", "WreckVan.active"]}
{"at": 9, "dump": ["LevelCompletePanel.activeInHierarchy"]}
{"at": 9.1, "quit": true})");
    ASSERT_EQ(d.size(), 8u);
    // Only the first car stands in the yard at first, and both arrows show it.
    EXPECT_EQ(d[0]["Car2.active"], false);
    EXPECT_EQ(d[0]["Van.active"], false);
    EXPECT_EQ(d[0]["ObjectiveArrow.LookAt2D.currentTarget"], "Car1");
    EXPECT_EQ(d[0]["ViewArrow.LookAt.currentTarget"], "Car1");
    EXPECT_EQ(d[0]["cars_text_UI.Text.text"], "0 / 3");
    EXPECT_EQ(d[0]["Briefing/Canvas/PointUI/Next.active"], false) << "a one-page briefing has nothing to page on to";
    // Two hammer hits: 60, and it burns; the next car waits for the wreck.
    EXPECT_EQ(d[1]["Car1.HealthManager.health"], 60);
    EXPECT_EQ(d[1]["Car1/Fire.active"], true);
    EXPECT_EQ(d[1]["Car2.active"], false);
    // Wrecked: the second car comes out and the arrows turn to it.
    EXPECT_EQ(d[2]["Car2.active"], true);
    EXPECT_EQ(d[2]["Van.active"], false);
    EXPECT_EQ(d[2]["ObjectiveArrow.LookAt2D.currentTarget"], "Car2");
    EXPECT_EQ(d[2]["ViewArrow.LookAt.currentTarget"], "Car2");
    EXPECT_EQ(d[2]["ObjectiveArrow.active"], true);
    EXPECT_EQ(d[2]["cars_text_UI.Text.text"], "1 / 3");
    EXPECT_EQ(d[3]["Car1.active"], false);
    EXPECT_EQ(d[3]["Wreck1.active"], true);
    // The second wreck brings the gang's Van.
    EXPECT_EQ(d[4]["Van.active"], true);
    EXPECT_EQ(d[4]["ObjectiveArrow.LookAt2D.currentTarget"], "Van");
    EXPECT_EQ(d[4]["ViewArrow.LookAt.currentTarget"], "Van");
    EXPECT_EQ(d[4]["cars_text_UI.Text.text"], "2 / 3");
    // The last wreck: nothing left to point at, and the level completes.
    EXPECT_EQ(d[5]["ObjectiveArrow.active"], false);
    EXPECT_EQ(d[5]["ViewArrow.active"], false);
    EXPECT_EQ(d[5]["Van/radarSprite.active"], false);
    EXPECT_EQ(d[5]["cars_text_UI.Text.text"], "3 / 3");
    EXPECT_EQ(d[6]["Van.active"], false);
    EXPECT_EQ(d[6]["WreckVan.active"], true);
    EXPECT_EQ(d[7]["LevelCompletePanel.activeInHierarchy"], true);
}

TEST(Level2Yard, BareHandsDoNothingToACarAndTheWeaponButtonGivesTheHammerBack) {
    // Beside the first car's west side, facing it (the player starts facing east). The
    // hammer loadout: WEAPON steps hammer, gun slot (none for the hammer), fists.
    TempDir dir;
    const std::string buttons = R"("punchbutton.active", "MeleeButton1.active", "Car1.HealthManager.health")";
    const auto d = playLevel2(dir, R"({"at": 0.1, "set": "Controllers.active", "value": true}
{"at": 0.2, "teleport": "zanterMale", "to": [-8.43, 0.16, 17.25]}
{"at": 0.6, "press": "WeaponButton"}
{"at": 0.9, "press": "WeaponButton"}
{"at": 1.2, "press": "WeaponButton"}
{"at": 1.4, "dump": [)" + buttons + R"(]}
{"at": 1.5, "press": "punchbutton"}
{"at": 3.5, "dump": [)" + buttons + R"(]}
{"at": 3.6, "press": "WeaponButton"}
{"at": 3.8, "dump": [)" + buttons + R"(]}
{"at": 4.0, "press": "MeleeButton1"}
{"at": 7.0, "dump": [)" + buttons + R"(]}
{"at": 7.1, "quit": true})");
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["punchbutton.active"], true) << "three presses of WEAPON leave bare hands";
    EXPECT_EQ(d[0]["MeleeButton1.active"], false);
    EXPECT_EQ(d[1]["Car1.HealthManager.health"], 100) << "a punch does nothing to a car";
    EXPECT_EQ(d[2]["MeleeButton1.active"], true) << "one more press and the hammer is back";
    EXPECT_EQ(d[3]["Car1.HealthManager.health"], 80) << "one swing, one hit";
}

}  // namespace
}  // namespace zn::test
