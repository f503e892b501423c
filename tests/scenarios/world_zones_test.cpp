// The world street's set pieces from z 150 on, played through the headless runner on the
// showcase scene: props and cash, both generations of briefing zone, the lamps, flares
// and the curve-driven sign, a self-retiring marker, route followers and the guide line.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Options.h"
#include "engine/render/Image.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using nlohmann::json;

const char* kShowcase = ZN_SOURCE_DIR "/content/scenes/showcase_world.json";

// One dump line of the run: when it was taken and its values by path.
struct Dump {
    double at;
    json values;
};

// Plays the showcase with a script of timed commands (one JSON object per entry).
struct ShowcaseRun {
    TempDir dir;
    std::vector<Dump> dumps;
    int status = -1;

    // Offscreen runs draw every frame, so they take fewer frames a second.
    ShowcaseRun(const std::vector<json>& script, double seconds, bool offscreen = false) {
        std::ofstream(dir.file("script.jsonl")) << [&] {
            std::string s;
            for (const json& c : script) s += c.dump() + "\n";
            return s;
        }();
        std::vector<std::string> args = {"zanter", offscreen ? "--offscreen" : "--headless", "--scene-file", kShowcase,
                                         "--data-dir", dir.path(), "--seconds", std::to_string(seconds),
                                         "--script", dir.file("script.jsonl"), "--fps", offscreen ? "20" : "60"};
        if (offscreen) args.push_back("--shots-only");  // the screenshots are what the test looks at
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Options o;
        if (parseOptions(int(argv.size()), argv.data(), o).exit) return;
        status = runGame(o);
        for (const std::string& line : readLines(dir.file("dump.jsonl"))) {
            json j = json::parse(line);
            dumps.push_back({j["at"].get<double>(), j["values"]});
        }
    }
    // The first dump taken at or after `t` that holds `path`.
    json at(double t, const std::string& path) const {
        for (const Dump& d : dumps)
            if (d.at >= t - 1e-6 && d.values.contains(path)) return d.values[path];
        ADD_FAILURE() << "no dump of " << path << " at " << t;
        return json();
    }
    std::vector<std::pair<double, double>> series(const std::string& path) const {
        std::vector<std::pair<double, double>> out;
        for (const Dump& d : dumps)
            if (d.values.contains(path) && d.values[path].is_number()) out.push_back({d.at, d.values[path].get<double>()});
        return out;
    }
};

json dumpAt(double t, std::vector<std::string> paths) { return {{"at", t}, {"dump", paths}}; }
json callAt(double t, const std::string& path) { return {{"at", t}, {"call", path}}; }
json pressAt(double t, const std::string& path) { return {{"at", t}, {"press", path}}; }
json setAt(double t, const std::string& path, json value) { return {{"at", t}, {"set", path}, {"value", value}}; }
json teleportAt(double t, const std::vector<double>& to) { return {{"at", t}, {"teleport", "zanterMale"}, {"to", to}}; }
void byTime(std::vector<json>& script) {
    std::stable_sort(script.begin(), script.end(), [](const json& a, const json& b) { return a["at"] < b["at"]; });
}

TEST(WorldZones, TheFuseBoxBreaksOnTheFifthHitAndCashCountsOnce) {
    const std::string fuse = "z_fusebox.PropHealth.";
    const std::vector<std::string> state = {fuse + "propHealth", fuse + "isDestroyed", "z_fusebox/Sparks.active",
                                            "z_fusebox/PowerLamp.active", "z_shopLight.active",
                                            "z_shopFront.MeshRenderer.emission"};
    std::vector<json> script;
    for (int hit = 0; hit < 6; ++hit) {
        script.push_back(callAt(0.5 + 0.1 * hit, fuse + "Ondamage"));
        script.push_back(dumpAt(0.55 + 0.1 * hit, state));
    }
    const std::string cash = "GameManager.GameManager.cashEarned";
    // The player stands on the first pickup, steps off and back on before it goes.
    script.push_back(teleportAt(3.0, {2, 0, 172}));
    script.push_back(dumpAt(3.3, {cash, "z_cash1.MoneyScript.taken", "cash_text_UI.Text.text"}));
    script.push_back(teleportAt(3.35, {0, 0, 167}));
    script.push_back(teleportAt(3.4, {2, 0, 172}));
    script.push_back(dumpAt(3.45, {cash, "z_cash1.active"}));
    script.push_back(dumpAt(4.0, {cash, "z_cash1.active"}));
    script.push_back(teleportAt(4.2, {3, 0, 176}));
    script.push_back(dumpAt(4.5, {cash, "cash_text_UI.Text.text"}));
    ShowcaseRun run(script, 5);
    ASSERT_EQ(run.status, 0);

    // 10 -> 7.5, 5, 2.5, 0 and the fifth hit breaks it without taking health; a sixth does nothing.
    const double health[] = {7.5, 5, 2.5, 0, 0, 0};
    for (int hit = 0; hit < 6; ++hit) {
        const double t = 0.55 + 0.1 * hit;
        SCOPED_TRACE("hit " + std::to_string(hit + 1));
        EXPECT_DOUBLE_EQ(run.at(t, state[0]).get<double>(), health[hit]);
        const bool broken = hit >= 4;
        EXPECT_EQ(run.at(t, state[1]), broken);
        EXPECT_EQ(run.at(t, state[2]), broken) << "sparks switch on";
        EXPECT_EQ(run.at(t, state[3]), !broken) << "the power lamp switches off";
        EXPECT_EQ(run.at(t, state[4]), !broken) << "the shop's light goes out";
        EXPECT_EQ(run.at(t, state[5])[0].get<double>() == 0, broken) << "the shop front's glow goes out";
    }

    EXPECT_EQ(run.at(3.3, cash), 100);
    EXPECT_EQ(run.at(3.3, "z_cash1.MoneyScript.taken"), true);
    EXPECT_EQ(run.at(3.3, "cash_text_UI.Text.text"), "100/300$");
    EXPECT_EQ(run.at(3.45, cash), 100) << "touched again before it goes: counted once";
    EXPECT_EQ(run.at(3.45, "z_cash1.active"), true) << "still there during its last 0.5 s";
    EXPECT_TRUE(run.at(4.0, "z_cash1.active").is_null()) << "gone 0.5 s after the pickup";
    EXPECT_EQ(run.at(4.5, cash), 200);
    EXPECT_EQ(run.at(4.5, "cash_text_UI.Text.text"), "200/300$");
}

TEST(WorldZones, BriefingsPageThreeTextsFreezingTimeOrLockingThePlayer) {
    const std::vector<std::string> pages = {
        "The power to this block runs through the fuse box by the shop. Smash it and the lights go out.",
        "Cash is lying about the street. Pick it up: the job pays by the dollar.",
        "Past the lamps a guide line shows the way. Follow it to the car."};
    const std::string panel = "z_briefing/Canvas/PointUI", zone = "z_briefing/Zone.TriggerActionScript.";
    const std::string oldPanel = "z_briefingOld/Canvas/PointUI";
    const std::string locked = "zanterMale.ThirdPersonInput.lockmovement";
    std::vector<json> script = {
        teleportAt(1.0, {0, 0, 158}),
        dumpAt(1.3, {"time.timeScale", "time.time", panel + ".active", panel + "/PointText.Text.text", "z_briefing/Zone.active"}),
        pressAt(1.6, panel + "/Next"),
        dumpAt(1.7, {panel + "/PointText.Text.text", panel + "/Next.active"}),
        {{"at", 1.8}, {"key", "Return"}},  // the panel's keys stand for its buttons
        dumpAt(1.9, {panel + "/PointText.Text.text", panel + "/Next.active", zone + "text_Index"}),
        callAt(2.0, "z_briefing/Zone.TriggerActionScript.UpdatePointText"),
        dumpAt(2.1, {panel + "/PointText.Text.text", zone + "text_Index", "time.time", "time.timeScale"}),
        {{"at", 2.5}, {"key", "Backspace"}},
        dumpAt(3.0, {"time.timeScale", "time.time", panel + ".active"}),

        teleportAt(3.5, {0, 0, 200}),
        dumpAt(3.8, {oldPanel + ".active", locked, "time.timeScale", oldPanel + "/PointText.Text.text"}),
        dumpAt(6.5, {oldPanel + "/PointText.Text.text"}),
        pressAt(6.6, oldPanel + "/Next"),
        dumpAt(6.7, {oldPanel + "/PointText.Text.text"}),
        pressAt(6.8, oldPanel + "/Next"),
        dumpAt(9.0, {oldPanel + "/PointText.Text.text", oldPanel + "/Next.active", locked}),
        teleportAt(9.2, {0, 0, 190}),
        dumpAt(9.6, {oldPanel + ".active", locked}),
        teleportAt(9.8, {0, 0, 200}),
        dumpAt(12.4, {oldPanel + ".active", oldPanel + "/PointText.Text.text"}),
    };
    ShowcaseRun run(script, 12.5);
    ASSERT_EQ(run.status, 0);

    // The new generation: the game stands still from the moment the zone opens its panel.
    EXPECT_EQ(run.at(1.3, "time.timeScale"), 0);
    EXPECT_EQ(run.at(1.3, panel + ".active"), true);
    EXPECT_EQ(run.at(1.3, panel + "/PointText.Text.text"), pages[0]);
    EXPECT_EQ(run.at(1.3, "z_briefing/Zone.active"), false) << "the zone retires after its enter actions";
    EXPECT_EQ(run.at(1.7, panel + "/PointText.Text.text"), pages[1]);
    EXPECT_EQ(run.at(1.7, panel + "/Next.active"), true);
    EXPECT_EQ(run.at(1.9, panel + "/PointText.Text.text"), pages[2]);
    EXPECT_EQ(run.at(1.9, panel + "/Next.active"), false) << "the last page hides Next";
    EXPECT_EQ(run.at(2.1, zone + "text_Index"), 2) << "paging past the last page only clicks";
    EXPECT_EQ(run.at(2.1, panel + "/PointText.Text.text"), pages[2]);
    EXPECT_EQ(run.at(2.1, "time.time"), run.at(1.3, "time.time")) << "game time stood still under the panel";
    EXPECT_EQ(run.at(2.1, "time.timeScale"), 0) << "nothing in the zone restarts the game";
    EXPECT_EQ(run.at(3.0, "time.timeScale"), 1) << "the panel's own control resumes it";
    EXPECT_GT(run.at(3.0, "time.time").get<double>(), run.at(1.3, "time.time").get<double>());
    EXPECT_EQ(run.at(3.0, panel + ".active"), false);

    // The old generation: time runs, the player is locked, and pages type themselves.
    EXPECT_EQ(run.at(3.8, oldPanel + ".active"), true);
    EXPECT_EQ(run.at(3.8, locked), true);
    EXPECT_EQ(run.at(3.8, "time.timeScale"), 1);
    const std::string typing = run.at(3.8, oldPanel + "/PointText.Text.text");
    EXPECT_FALSE(typing.empty());
    EXPECT_LT(typing.size(), pages[0].size()) << "0.3 s types about ten letters";
    EXPECT_EQ(pages[0].rfind(typing, 0), 0u);
    EXPECT_EQ(run.at(6.5, oldPanel + "/PointText.Text.text"), pages[0]) << pages[0].size() << " letters in 3 s";
    const std::string second = run.at(6.7, oldPanel + "/PointText.Text.text");
    EXPECT_LT(second.size(), pages[1].size());
    EXPECT_EQ(pages[1].rfind(second, 0), 0u) << "Next starts typing the next page afresh";
    EXPECT_EQ(run.at(9.0, oldPanel + "/PointText.Text.text"), pages[2]) << "a press mid-page moves on to the next";
    EXPECT_EQ(run.at(9.0, oldPanel + "/Next.active"), false);
    EXPECT_EQ(run.at(9.0, locked), true) << "nothing in the zone unlocks the player";
    EXPECT_EQ(run.at(9.6, oldPanel + ".active"), false) << "walking out switches the panel off";
    EXPECT_EQ(run.at(9.6, locked), true);
    EXPECT_EQ(run.at(12.4, oldPanel + ".active"), true) << "walking back in opens it again";
    EXPECT_EQ(run.at(12.4, oldPanel + "/PointText.Text.text"), pages[2]) << "and types its page again";
}

TEST(WorldZones, LampsFlaresAndTheSignKeepTheirTimings) {
    const std::string flare = "z_flare/Glow.LensFlare.brightness", neon = "z_neon/NeonLight.Light.intensity";
    const std::string lamp = "z_brokenLamp/LampLight.active", crackle = "z_brokenLamp/Spark.AudioSource.enabled";
    std::vector<json> script = {setAt(1.0, "z_hintArrow.active", false), setAt(2.0, "z_hintArrow.active", true),
                                dumpAt(9.5, {"z_hintArrow.active"}), dumpAt(10.3, {"z_hintArrow.active"}),
                                // A straight line for a curve, so a sample past its end shows.
                                setAt(0.5, "z_neon/NeonLight.LightBehaviorAuto.LightCurve", {{0, 0}, {2, 2}}),
                                setAt(0.5, "z_neon/NeonLight.LightBehaviorAuto.GraphScaleX", 1)};
    for (int i = 0; i < 50; ++i) script.push_back(dumpAt(0.05 * i, {flare}));
    for (int i = 0; i < 150; ++i) script.push_back(dumpAt(0.6 + i / 60.0, {neon}));
    // Broken lamp: the middle of each window of its 6.1 s cycle, and the next cycle's.
    struct LampAt {
        double t;
        bool lit, crackling;
    } lampAt[] = {{0.9, true, false}, {1.1, true, true},   {2.9, true, true},    {3.1, false, false},
                  {3.3, true, false}, {3.5, false, false}, {3.7, true, false},   {5.9, true, false},
                  {6.5, true, false}, {7.2, true, true},   {9.15, false, false}, {9.35, true, false},
                  {9.55, false, false}, {9.75, true, false}};
    for (const LampAt& l : lampAt) script.push_back(dumpAt(l.t, {lamp, crackle}));
    byTime(script);
    ShowcaseRun run(script, 10.5);
    ASSERT_EQ(run.status, 0);

    // The flare from 0: climbs 0.01 + 0.1 a step past 0.6, falls by 0.1 to just below 0, climbs again.
    std::vector<double> seen;
    for (auto [t, b] : run.series(flare))
        if (seen.empty() || std::abs(seen.back() - b) > 1e-4) seen.push_back(b);
    const std::vector<double> expected = {0,    0.01, 0.12, 0.23, 0.34, 0.45, 0.56,  0.66,  0.56,
                                          0.46, 0.36, 0.26, 0.16, 0.06, -0.04, -0.03, 0.08, 0.19};
    ASSERT_GE(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-4) << "step " << i;

    for (const LampAt& l : lampAt) {
        EXPECT_EQ(run.at(l.t, lamp), l.lit) << "at " << l.t;
        EXPECT_EQ(run.at(l.t, crackle), l.crackling) << "at " << l.t;
    }

    // The frame whose elapsed passes the cycle reads the curve just past 1; the next starts over.
    auto samples = run.series(neon);
    auto peak = std::max_element(samples.begin(), samples.end(), [](auto a, auto b) { return a.second < b.second; });
    ASSERT_NE(peak, samples.end());
    ASSERT_NE(peak + 1, samples.end());
    EXPECT_GT(peak->second, 1.0);
    EXPECT_LT(peak->second, 1.0 + 1.5 / 60);
    EXPECT_LT((peak + 1)->second, 0.05);

    EXPECT_EQ(run.at(9.5, "z_hintArrow.active"), true) << "re-enabling at 2 s restarted the 8 s wait";
    EXPECT_EQ(run.at(10.3, "z_hintArrow.active"), false);
}

TEST(WorldZones, PatrolsAndRouteFollowersStartRestartAndLoop) {
    const std::vector<std::string> paths = {"z_jogger.FollowList.currentTarget", "z_jogger.position",
                                            "z_traffic.FollowList.currentTarget", "z_traffic.position"};
    // The pedestrian's patrol of three points round the crossing walks 0, 1, 2 and back to
    // 0, recording 2 as the point before it; an arrival comes about every 2.5 s.
    const std::string patrol = "z_patroller.RunCirclesNavMesh.";
    const struct {
        double t;
        int current, previous;
    } walk[] = {{1.5, 1, 0}, {4.0, 2, 1}, {6.5, 0, 2}};
    std::vector<json> script;
    for (double t : {0.1, 2.0, 5.0, 7.0, 9.0}) script.push_back(dumpAt(t, paths));
    for (const auto& w : walk) script.push_back(dumpAt(w.t, {patrol + "currentWaypoint", patrol + "previousWaypoint"}));
    byTime(script);
    script.push_back(teleportAt(9.1, {0, 0, 270}));
    script.push_back(dumpAt(9.5, {"z_guide/GuideLine.LineRenderer.positions"}));
    ShowcaseRun run(script, 10);
    ASSERT_EQ(run.status, 0);
    auto z = [&](double t, const std::string& who) { return run.at(t, who + ".position")[2].get<double>(); };

    // The jogger starts on its first point (z 246): the second (262) is taken whatever the
    // third's (277) distance.
    EXPECT_EQ(run.at(0.1, paths[0]), 1);
    EXPECT_EQ(run.at(2.0, paths[0]), 1);
    EXPECT_EQ(run.at(5.0, paths[0]), 2) << "the second point's marker moved it on";
    EXPECT_GT(z(7.0, "z_jogger"), 268);
    // RestartAgain at the last point: back on the first, heading for the second (the first
    // point's marker, where it lands, does not move it on again).
    EXPECT_EQ(run.at(9.0, paths[0]), 1);
    EXPECT_GT(z(9.0, "z_jogger"), 246);
    EXPECT_LT(z(9.0, "z_jogger"), 258);

    // The traffic car starts at the nearest point, behind it, and loops through the others in order.
    EXPECT_EQ(run.at(0.1, paths[2]), 0);
    EXPECT_EQ(run.at(2.0, paths[2]), 1);
    EXPECT_EQ(run.at(9.0, paths[2]), 3);
    EXPECT_LT(run.at(9.0, "z_traffic.position")[0].get<double>(), 0) << "driving back down the far lane";

    for (const auto& w : walk) {
        EXPECT_EQ(run.at(w.t, patrol + "currentWaypoint"), w.current) << "at " << w.t;
        EXPECT_EQ(run.at(w.t, patrol + "previousWaypoint"), w.previous) << "at " << w.t;
    }

    // The guide line runs from the beacon to where the player now stands.
    json line = run.at(9.5, "z_guide/GuideLine.LineRenderer.positions");
    ASSERT_GE(line.size(), 2u);
    EXPECT_NEAR(line[0][2].get<double>(), 286, 0.5);
    EXPECT_NEAR(line.back()[2].get<double>(), 270, 0.5);
}

TEST(WorldZones, ABriefingReadsOnScreen) {
    std::vector<json> script = {pressAt(2.6, "PlayButton"), teleportAt(3.0, {0, 0, 158}),
                                {{"at", 4.0}, {"screenshot", "briefing.png"}}};
    ShowcaseRun run(script, 4.5, /*offscreen=*/true);
    ASSERT_EQ(run.status, 0);
    expectNotBlank(run.dir.file("briefing.png"));
    Image img = Image::readPng(run.dir.file("briefing.png"));
    ASSERT_FALSE(img.empty());
    // The panel's card sits in the middle of the screen, its yellow band above the text.
    const Color mid = img.pixel(img.width / 2, img.height / 2);
    EXPECT_LT(mid.r + mid.g + mid.b, 0.6) << "the card is dark";
    int yellow = 0;
    for (int y = 0; y < img.height / 2; ++y) {
        const Color c = img.pixel(img.width / 2, y);
        if (c.r > 0.8 && c.g > 0.6 && c.b < 0.4) ++yellow;
    }
    EXPECT_GT(yellow, 5) << "the briefing's accent band shows";
}

}  // namespace
}  // namespace zn::test
