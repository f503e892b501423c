// Level 9's set pieces as a player meets them, played through the real game binary on
// content/scenes/10_level9.json: the typed briefing that holds the player until it is
// closed, the lot's briefing that hands the driven car back to the exit button, the guide
// line the last enforcer lights, and the rain, thunder, cross traffic, broken lamps and
// flares of the street.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 9 headless with a script (one JSON command per line); the dumps' values in order.
std::vector<json> playLevel9(const TempDir& dir, const std::vector<std::string>& script, double seconds) {
    {
        std::ofstream out(dir.file("s.jsonl"));
        for (const std::string& line : script) out << line << "\n";
    }
    std::string out;
    const int code = runZanter("--headless --scene 10 --seconds " + std::to_string(seconds) + " --script " + dir.file("s.jsonl") +
                                   " --data-dir " + dir.path(),
                               &out);
    EXPECT_EQ(code, 0) << tailOf(out);
    std::vector<json> dumps;
    for (const std::string& l : readLines(dir.file("dump.jsonl"))) dumps.push_back(json::parse(l)["values"]);
    return dumps;
}

float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

TEST(Level9SetPieces, TheTypedBriefingHoldsThePlayerUntilItIsClosed) {
    TempDir dir;
    const std::string panel = "EntryBriefing/Canvas/PointUI";
    const std::string state = R"("zanterMale.position", "zanterMale.ThirdPersonInput.lockmovement", "zanterMale.ThirdPersonInput.canGetXY", ")" +
                              panel + R"(.activeInHierarchy", ")" + panel + R"(/PointText.Text.text", ")" + panel +
                              R"(/Next.active", "EntryBriefing/Zone.TriggerActionScript_Old.text_Index")";
    const auto d = playLevel9(dir,
                              {R"({"at": 2.8, "dump": ["EntryBriefing/Zone.TriggerActionScript_Old.PointText"]})",
                               R"({"at": 3.0, "teleport": "zanterMale", "to": [0, 0, -33]})",
                               R"({"at": 3.4, "axis": "Vertical", "value": 1})",
                               R"({"at": 3.5, "dump": [)" + state + "]}",
                               R"({"at": 6.8, "dump": [)" + state + "]}",
                               R"({"at": 6.9, "press": ")" + panel + R"(/Next"})",
                               R"({"at": 7.0, "dump": [)" + state + "]}",
                               R"({"at": 10.0, "dump": [)" + state + "]}",
                               R"({"at": 10.1, "press": ")" + panel + R"(/Close"})",
                               R"({"at": 11.5, "dump": [)" + state + "]}",
                               R"({"at": 11.6, "quit": true})"},
                              15);
    ASSERT_EQ(d.size(), 6u);
    const auto pages = d[0]["EntryBriefing/Zone.TriggerActionScript_Old.PointText"].get<std::vector<std::string>>();
    ASSERT_EQ(pages.size(), 2u);
    const std::string text = panel + "/PointText.Text.text";

    // Stepping in opens the panel, holds the player and starts typing the first page.
    EXPECT_EQ(d[1][panel + ".activeInHierarchy"], true);
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonInput.lockmovement"], true);
    EXPECT_EQ(d[1]["zanterMale.ThirdPersonInput.canGetXY"], true);
    const std::string early = d[1][text];
    EXPECT_LT(early.size(), pages[0].size()) << "still typing";
    EXPECT_TRUE(startsWith(pages[0], early)) << early;
    // Typed out, one letter every 0.03 s; the stick pushed all along moved nothing.
    EXPECT_EQ(d[2][text], pages[0]);
    EXPECT_LT(flatDistance(d[2]["zanterMale.position"], d[1]["zanterMale.position"]), 0.05f);
    // Next types the last page from its start and goes itself.
    EXPECT_EQ(d[3]["EntryBriefing/Zone.TriggerActionScript_Old.text_Index"], 1);
    EXPECT_LT(d[3][text].get<std::string>().size(), pages[1].size());
    EXPECT_EQ(d[3][panel + "/Next.active"], false);
    EXPECT_EQ(d[4][text], pages[1]);
    EXPECT_EQ(d[4]["zanterMale.ThirdPersonInput.lockmovement"], true) << "paging does not free the player";
    // Closing it frees the player, who walks on with the stick.
    EXPECT_EQ(d[5]["zanterMale.ThirdPersonInput.lockmovement"], false);
    EXPECT_EQ(d[5]["zanterMale.ThirdPersonInput.canGetXY"], false);
    EXPECT_GT(flatDistance(d[5]["zanterMale.position"], d[4]["zanterMale.position"]), 0.8f);
}

// The car is driven from north of the crossing past the cab, whose door zone reaches into
// the lane and takes the exit button to the cab, into the lot. The lot's briefing hands the
// driven car back, so stepping out parks it; without the zone the exit goes to the cab and
// the car is left running, driven by whatever the stick does next.
TEST(Level9SetPieces, TheLotBriefingHandsTheDrivenCarBackToTheExitButton) {
    struct Case {
        const char* name;
        bool zone;
    } cases[] = {{"with the lot's briefing", true}, {"without it", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> script = {R"({"at": 0.1, "set": "Controllers.active", "value": true})",
                                           R"({"at": 0.3, "teleport": "getaway", "to": [1.5, 0.95, 33]})",
                                           R"({"at": 0.3, "teleport": "zanterMale", "to": [-0.2, 0, 33.2]})",
                                           R"({"at": 0.8, "press": "EnterCarDoor_UI"})",
                                           R"({"at": 2.5, "axis": "Vertical", "value": 1})",
                                           R"({"at": 4.0, "dump": ["EnterCarDoor_UI.activeInHierarchy", "LotArrow.active"]})",
                                           R"({"at": 4.7, "axis": "Vertical", "value": -1})",
                                           R"({"at": 5.25, "axis": "Vertical", "value": 0})",
                                           R"({"at": 6.0, "dump": ["LotLights.active", "LotBriefing/Canvas/PointUI.activeInHierarchy", "zanterMale.ThirdPersonInput.lockmovement"]})",
                                           R"({"at": 6.1, "press": "LotBriefing/Canvas/PointUI/Close"})",
                                           R"({"at": 6.5, "press": "ExitCarDoor_UI"})",
                                           R"({"at": 8.0, "dump": ["zanterMale.active", "vehicleControls.active", "getaway.VehicleController.enabled", "getaway.Rigidbody.isKinematic", "zanterMale.ThirdPersonInput.lockmovement"]})",
                                           R"({"at": 8.1, "quit": true})"};
        if (!c.zone) script.insert(script.begin(), R"({"at": 0.2, "set": "LotBriefing/Zone.active", "value": false})");
        const auto d = playLevel9(dir, script, 10);
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["EnterCarDoor_UI.activeInHierarchy"], true) << "the cab's door zone offers the cab";
        EXPECT_EQ(d[0]["LotArrow.active"], true) << "in the car, the arrow points to the lot";
        EXPECT_EQ(d[1]["LotLights.active"], c.zone);
        EXPECT_EQ(d[1]["LotBriefing/Canvas/PointUI.activeInHierarchy"], c.zone);
        EXPECT_EQ(d[1]["zanterMale.ThirdPersonInput.lockmovement"], c.zone) << "the briefing holds the player";
        // Either way the player is out, on foot and free to walk.
        EXPECT_EQ(d[2]["zanterMale.active"], true);
        EXPECT_EQ(d[2]["vehicleControls.active"], false);
        EXPECT_EQ(d[2]["zanterMale.ThirdPersonInput.lockmovement"], false);
        EXPECT_EQ(d[2]["getaway.VehicleController.enabled"], !c.zone);
        EXPECT_EQ(d[2]["getaway.Rigidbody.isKinematic"], c.zone);
    }
}

TEST(Level9SetPieces, TheLastEnforcerDownTurnsTheArrowAndLightsTheGuideLineToThePlayer) {
    TempDir dir;
    const std::string state = R"("Guide.active", "MarketArrow.active", "CarArrow.active", "Guide/GuideLine.LineRenderer.positions", "zanterMale.position", "Guide.position")";
    std::vector<std::string> script = {R"({"at": 2.5, "dump": [)" + state + R"(, "cash_text_UI.Text.text", "people_text_UI.Text.text", "cars_text_UI.Text.text"]})"};
    for (const char* e : {"Fishmonger", "Dicer", "Prowler", "Lookout"})
        script.push_back(std::string(R"({"at": 3, "call": "Enforcer )") + e + R"(.EnemyAI.GetHit", "args": [500, false, false]})");
    script.push_back(R"({"at": 4.5, "dump": [)" + state + R"(, "GameManager.GameManager.enemiesDefeated"]})");
    script.push_back(R"({"at": 4.6, "teleport": "zanterMale", "to": [8.5, 0, -4]})");
    script.push_back(R"({"at": 5.5, "dump": [)" + state + "]}");
    script.push_back(R"({"at": 5.6, "quit": true})");
    const auto d = playLevel9(dir, script, 8);
    ASSERT_EQ(d.size(), 3u);
    // The counters this level keeps: enforcers and vans, and cash in its open "$" form.
    EXPECT_EQ(d[0]["people_text_UI.Text.text"], "0 / 4");
    EXPECT_EQ(d[0]["cars_text_UI.Text.text"], "0 / 2");
    EXPECT_EQ(d[0]["cash_text_UI.Text.text"], "0 $ ");
    // While enforcers stand, the arrow points at the market and no guide shows.
    EXPECT_EQ(d[0]["Guide.active"], false);
    EXPECT_EQ(d[0]["MarketArrow.active"], true);
    EXPECT_EQ(d[0]["CarArrow.active"], false);
    // The last one down: the arrow turns to the car and the guide draws its route to the player.
    EXPECT_EQ(d[1]["GameManager.GameManager.enemiesDefeated"], 4);
    EXPECT_EQ(d[1]["Guide.active"], true);
    EXPECT_EQ(d[1]["MarketArrow.active"], false);
    EXPECT_EQ(d[1]["CarArrow.active"], true);
    for (size_t i = 1; i < d.size(); ++i) {
        SCOPED_TRACE("dump " + std::to_string(i));
        const json& line = d[i]["Guide/GuideLine.LineRenderer.positions"];
        ASSERT_GT(line.size(), 1u);
        EXPECT_LT(flatDistance(line.front(), d[i]["Guide.position"]), 1.0f);
        EXPECT_LT(flatDistance(line.back(), d[i]["zanterMale.position"]), 1.0f) << "the line ends at the player";
    }
    EXPECT_GT(flatDistance(d[2]["Guide/GuideLine.LineRenderer.positions"].back(), d[1]["Guide/GuideLine.LineRenderer.positions"].back()),
              5.0f)
        << "the line follows the player";
}

TEST(Level9SetPieces, RainThunderTrafficBrokenLampsAndFlares) {
    TempDir dir;
    std::vector<std::string> script = {
        R"({"at": 0.5, "dump": ["GameManager.GameManager.rain", "Soundscape.Soundscape.rain", "Rain/RainMarket.ParticleSystem.preset", "Rain/RainMarket.ParticleSystem.loop", "Rain/RainMarket.ParticleSystem.rate", "traffic1.position", "traffic3.position"]})",
        R"({"at": 1.5, "dump": ["traffic1.position", "traffic3.position", "lamp1/Spark.active"]})"};
    // The broken lamp's cycle from its start: lit, dark 3.0-3.2, lit, dark 3.4-3.6, lit.
    for (double t : {2.9, 3.1, 3.3, 3.5, 3.7}) script.push_back(R"({"at": )" + std::to_string(t) + R"(, "dump": ["lamp1/LampLight.active"]})");
    // The ambient light and a flare's glow, often enough to catch a 0.1 s flash.
    for (int i = 1; i <= 220; ++i)
        script.push_back(R"({"at": )" + std::to_string(i * 0.05) + R"(, "dump": ["render.ambientLight", "flare1/Glow.LensFlare.brightness"]})");
    script.push_back(R"({"at": 11.1, "quit": true})");
    const auto d = playLevel9(dir, script, 14);
    ASSERT_EQ(d.size(), 2u + 5u + 220u);
    EXPECT_EQ(d[0]["GameManager.GameManager.rain"], true);
    EXPECT_EQ(d[0]["Soundscape.Soundscape.rain"], true);
    EXPECT_EQ(d[0]["Rain/RainMarket.ParticleSystem.preset"], "rain");
    EXPECT_EQ(d[0]["Rain/RainMarket.ParticleSystem.loop"], true);
    EXPECT_GT(d[0]["Rain/RainMarket.ParticleSystem.rate"].get<float>(), 0);
    // Traffic drives its lanes of the cross street: east on one, west on the other.
    EXPECT_NEAR(d[1]["traffic1.position"][0].get<float>() - d[0]["traffic1.position"][0].get<float>(), 7.0f, 0.5f);
    EXPECT_NEAR(d[1]["traffic3.position"][0].get<float>() - d[0]["traffic3.position"][0].get<float>(), -6.0f, 0.5f);
    EXPECT_EQ(d[1]["traffic1.position"][2], 27.0);
    EXPECT_EQ(d[1]["lamp1/Spark.active"], true) << "the lamp sparks 1 s into its cycle";
    const bool lit[] = {true, false, true, false, true};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(d[2 + i]["lamp1/LampLight.active"], lit[i]) << "sample " << i;

    // Thunder: a first flash 5 to 10 s in, white, then back to grey.
    int firstWhite = -1;
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 220; ++i) {
        const json& s = d[7 + size_t(i)];
        if (firstWhite < 0 && s["render.ambientLight"][0].get<float>() > 0.99f) firstWhite = i + 1;
        low = std::min(low, s["flare1/Glow.LensFlare.brightness"].get<float>());
        high = std::max(high, s["flare1/Glow.LensFlare.brightness"].get<float>());
    }
    ASSERT_GT(firstWhite, 0) << "no lightning in 11 s";
    EXPECT_GE(firstWhite * 0.05, 5.0 - 1e-6);
    EXPECT_LE(firstWhite * 0.05, 10.35);
    // 0.4 s after a flash began (two whites 0.1 s long, a grey between): grey.
    ASSERT_LT(firstWhite + 8, 220);
    EXPECT_NEAR(d[7 + size_t(firstWhite - 1 + 8)]["render.ambientLight"][0].get<float>(), 0.5f, 1e-4f) << "grey after a flash";
    // The flare pulses: out and back past 0.6.
    EXPECT_LT(low, 0.05f);
    EXPECT_GT(high, 0.6f);
}

}  // namespace
}  // namespace zn::test
