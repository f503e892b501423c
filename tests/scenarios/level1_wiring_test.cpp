// Level 1 as a player finds it, played through the real game binary on
// content/scenes/2_level1.json: what the scene wires (the character's nose or mask, the
// held gun, the K.O. button, the minimap's heading, the radar and objective arrow, blood,
// the guard the pedestrians run to), the pause key, the impact ragdoll and the HUD's
// layers and toggles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

using json = nlohmann::json;

// Plays level 1 headless with a script (one JSON command per line); the dumps in order.
std::vector<json> playLevel1(const TempDir& dir, const std::vector<std::string>& script, std::string* output = nullptr,
                             const std::string& extra = "") {
    {
        // The inner block closes the stream, which flushes the script to disk, before the game
        // process is started to read it.
        std::ofstream out(dir.file("s.jsonl"));
        for (const std::string& line : script) out << line << "\n";
    }
    std::string out;
    // `extra` comes last on the command line and is empty for most tests, whose runs end at the
    // quit command in their script.
    const int code = runZanter("--headless --scene 2 --script " + dir.file("s.jsonl") + " --data-dir " + dir.path() + " " + extra,
                               &out);
    // gtest's ASSERT macros need a function returning void, so a bad exit code is only recorded
    // here and the reading goes on. That is why callers assert the number of dumps before they
    // index into them.
    EXPECT_EQ(code, 0) << tailOf(out);
    // Handed over before the dumps are parsed, so the caller has the game's output even if a dump
    // line is malformed and parse throws.
    if (output) *output = out;
    std::vector<json> dumps;
    // Only the "values" object is kept, so d[i] in a test is the i-th dump command of its script
    // and is indexed directly by the dumped path.
    for (const std::string& l : readLines(dir.file("dump.jsonl"))) dumps.push_back(json::parse(l)["values"]);
    return dumps;
}

// Counts the lines of the run's ad log whose "call" equals the given name. A line without that key
// compares as null and adds nothing.
int adCalls(const TempDir& dir, const std::string& call) {
    int n = 0;
    for (const std::string& l : readLines(dir.file("ads.jsonl"))) n += json::parse(l)["call"] == call;
    return n;
}

// Distance on the ground: elements 0 and 2 are x and z, and the height in element 1 is left out,
// so origins at different heights do not matter. A null in place of a position makes the json
// access throw, which fails the test.
float flatDistance(const json& a, const json& b) {
    return std::hypot(a[0].get<float>() - b[0].get<float>(), a[2].get<float>() - b[2].get<float>());
}

// Heading of a yaw in degrees folded into [0, 360).
float heading(float yaw) { return std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f); }

// Where `name` first appears in a ui.drawOrder list; -1 when it is not drawn.
int drawnAt(const json& order, const std::string& name) {
    // The list runs from first drawn to last drawn, so a lower index lies underneath a higher one.
    // With a repeated name the lowest occurrence counts.
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == name) return int(i);
    // -1 is below every real index, so a less-than check also holds when the left name is absent.
    // Where presence matters, test for >= 0 as well, as the complete panel's title and hints do.
    return -1;
}

// Rects are [low x, low y, high x, high y]. The comparisons are strict, so rects that only share
// an edge do not overlap: with [0,0,10,10] and [10,0,20,10], 10 < 10 is false.
bool rectsOverlap(const json& a, const json& b) {
    return a[0].get<float>() < b[2].get<float>() && b[0].get<float>() < a[2].get<float>() &&
           a[1].get<float>() < b[3].get<float>() && b[1].get<float>() < a[3].get<float>();
}

TEST(Level1Wiring, TheChosenCharacterWearsItsNoseOrMask) {
    struct Case {
        int character;
        bool nose, mask;
    } cases[] = {{1, true, false}, {4, false, true}, {2, false, false}};
    // Each character gets a process and a data directory of its own, so one choice cannot carry
    // over into the next run.
    for (const Case& c : cases) {
        SCOPED_TRACE("character " + std::to_string(c.character));
        TempDir dir;
        // Must be written before playLevel1, into the same directory the game gets as --data-dir,
        // since the game reads the choice from there.
        Prefs(dir.path()).SetInt("SelectedCharacter", c.character);
        // The dump comes at 0.5 s with no PlayButton press in the script, so the nose and mask
        // have to be right before play begins.
        auto d = playLevel1(dir, {R"({"at": 0.5, "dump": ["nose.activeInHierarchy", "ZanterMask.activeInHierarchy"]})",
                                  R"({"at": 0.6, "quit": true})"});
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]["nose.activeInHierarchy"], c.nose);
        EXPECT_EQ(d[0]["ZanterMask.activeInHierarchy"], c.mask);
    }
}

TEST(Level1Wiring, TheMinimapTurnsWithTheViewAndTheRadarAndArrowPointTheWay) {
    TempDir dir;
    // Two different yaws, 70 and 200, are set so that a minimap stuck at one heading cannot pass.
    // Each dump waits half a second after its change. The first also reads the arrow, the second
    // the radar.
    auto d = playLevel1(
        dir, {R"({"at": 3.2, "press": "PlayButton"})",
              R"({"at": 4, "set": "player_Cam.ThirdPersonCamera.yaw", "value": 70})",
              R"({"at": 4.5, "dump": ["player_Cam.eulerAngles", "MinimapCamera.eulerAngles", "ObjectiveArrow.eulerAngles", "ObjectiveArrow.position", "zanterMale.position", "Crossing.position"]})",
              R"({"at": 5, "set": "player_Cam.ThirdPersonCamera.yaw", "value": 200})",
              R"({"at": 5.5, "dump": ["player_Cam.eulerAngles", "MinimapCamera.eulerAngles", "MinimapCamera.Radar.radarObjects", "MinimapCamera.Radar.borderObjects", "Thug Smoker/radarBlip/radarSprite.layer", "Thug Cheerer/radarBlip/radarSprite.layer"]})",
              R"({"at": 5.6, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    for (const json& v : d) {
        // Both angles are folded into [0, 360) first, so -160 and 200 count as the same heading.
        // The chosen yaws lie well away from 0, where 359.9 and 0.1 would look far apart.
        EXPECT_NEAR(heading(v["MinimapCamera.eulerAngles"][1].get<float>()), heading(v["player_Cam.eulerAngles"][1].get<float>()), 0.5f)
            << "the minimap takes the view's heading";
        EXPECT_NEAR(v["MinimapCamera.eulerAngles"][0].get<float>(), 90.0f, 0.5f) << "and still looks straight down";
    }
    // The flat arrow floats over the player on the minimap and points at the crossing.
    const json& a = d[0];
    EXPECT_LT(flatDistance(a["ObjectiveArrow.position"], a["zanterMale.position"]), 0.5f);
    // The expected arrow heading is worked out from the two positions in the same dump, so moving
    // the crossing in the scene does not break the test.
    const float dx = a["Crossing.position"][0].get<float>() - a["zanterMale.position"][0].get<float>();
    const float dz = a["Crossing.position"][2].get<float>() - a["zanterMale.position"][2].get<float>();
    // atan2 takes x first because a yaw of 0 faces +z and grows towards +x: dx 1, dz 0 gives 90
    // degrees, and dx 0, dz -1 gives 180. The factor turns radians into degrees.
    EXPECT_NEAR(heading(a["ObjectiveArrow.eulerAngles"][1].get<float>()), heading(std::atan2(dx, dz) * 57.29578f), 1.0f);
    // Four thugs tracked, each with its blip and rim blip; the near one shows its own blip,
    // the far one (beyond the radar's reach) its rim blip.
    EXPECT_EQ(d[1]["MinimapCamera.Radar.radarObjects"].size(), 4u);
    EXPECT_EQ(d[1]["MinimapCamera.Radar.borderObjects"].size(), 4u);
    EXPECT_EQ(d[1]["Thug Smoker/radarBlip/radarSprite.layer"], "Radar");
    EXPECT_EQ(d[1]["Thug Cheerer/radarBlip/radarSprite.layer"], "Invisible");
}

TEST(Level1Wiring, AHitPedestrianRunsToTheGuardAndWakesHim) {
    TempDir dir;
    // The hit lands at 4 s and the dump at 8 s is only 4 s later, inside the 5 s before the
    // pedestrian flees, so both flags must still be false there.
    std::vector<std::string> script = {R"({"at": 3.2, "press": "PlayButton"})",
                                       R"({"at": 4, "call": "Pedestrian 1.NPCScript.GetHit", "args": [1, false, false]})",
                                       R"({"at": 8, "dump": ["Guard.EnemyAI.playerDetected", "Pedestrian 1.NPCScript.isRunToSafe"]})"};
    // The moment of waking is not fixed, so the run is sampled every 2 s from 30 to 48 s. Those
    // ten dumps and the one at 8 s make the eleven asserted below.
    for (int t = 30; t <= 48; t += 2)
        script.push_back(R"({"at": )" + std::to_string(t) +
                         R"(, "dump": ["Guard.EnemyAI.playerDetected", "Pedestrian 1.position", "Guard.position", "zanterMale.position"]})");
    script.push_back(R"({"at": 48.1, "quit": true})");
    std::string out;
    // The time limit has to stay above the script's quit at 48.1 s, or the last samples would be
    // missing.
    auto d = playLevel1(dir, script, &out, "--seconds 60");
    ASSERT_EQ(d.size(), 11u);
    EXPECT_EQ(d[0]["Guard.EnemyAI.playerDetected"], false) << "the guard stands until told";
    EXPECT_EQ(d[0]["Pedestrian 1.NPCScript.isRunToSafe"], false) << "the pedestrian flees 5 s after the hit";
    // Finds the first dump with the guard awake. The bound stops at the last index, so d[woke] is
    // valid even if he never wakes, and the assert after the loop tells the two cases apart.
    size_t woke = 0;
    while (woke + 1 < d.size() && d[woke]["Guard.EnemyAI.playerDetected"] != true) ++woke;
    ASSERT_EQ(d[woke]["Guard.EnemyAI.playerDetected"], true) << "the pedestrian reached the guard and woke him";
    // The waking itself falls between two samples, so the pedestrian is only asked to be within
    // 2.5 units of the guard at the later one.
    EXPECT_LT(flatDistance(d[woke]["Pedestrian 1.position"], d[woke]["Guard.position"]), 2.5f);
    EXPECT_EQ(out.find("no safe points"), std::string::npos);
    // Woken, the guard heads for the player.
    const json& last = d.back();
    // The guard must have gained more than 5 units on the player since waking: from 20 units away
    // he has to end under 15. If he woke only in the last dump, both distances would be equal and
    // this would fail, so the sampling must run on well past the waking.
    EXPECT_LT(flatDistance(last["Guard.position"], last["zanterMale.position"]),
              flatDistance(d[woke]["Guard.position"], d[woke]["zanterMale.position"]) - 5.0f);
}

TEST(Level1Wiring, TheKnockOutButtonShowsWhetherATargetIsInReach) {
    TempDir dir;
    // The smoker stands at about (2, 0, -14). The first teleport puts the player 1.3 units behind
    // him, the second 10 units away. Each dump waits 0.3 s for the button to catch up.
    auto d = playLevel1(dir, {R"({"at": 3.2, "press": "PlayButton"})",
                              R"({"at": 11, "dump": ["SpecialAttack.Button.interactable"]})",
                              R"({"at": 11.1, "teleport": "zanterMale", "to": [2, 0, -15.3]})",
                              R"({"at": 11.4, "dump": ["SpecialAttack.Button.interactable", "SpecialAttackZone.SpecialAttackZoneScript.currentTarget"]})",
                              R"({"at": 11.5, "teleport": "zanterMale", "to": [2, 0, -24]})",
                              R"({"at": 11.8, "dump": ["SpecialAttack.Button.interactable"]})", R"({"at": 11.9, "quit": true})"});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["SpecialAttack.Button.interactable"], false) << "nobody in reach at the start";
    // The target's name is checked as well as the button, so a button enabled by some other
    // character in reach does not pass.
    EXPECT_EQ(d[1]["SpecialAttackZone.SpecialAttackZoneScript.currentTarget"], "Thug Smoker");
    EXPECT_EQ(d[1]["SpecialAttack.Button.interactable"], true) << "right behind the smoker";
    EXPECT_EQ(d[2]["SpecialAttack.Button.interactable"], false) << "walked away";
}

TEST(Level1Wiring, HitsBleedAndFireLookAtTurnsThePlayerWithTheHeldGun) {
    TempDir dir;
    // Saved before the run starts, so the player enters the level already holding this weapon.
    Prefs(dir.path()).SetInt("SelectedWeapon", 2);
    // The order matters: the dump at 4 s catches the player before he turns and before any blood,
    // then fireLookAt and the thug's hit both come before the dump at 4.3 s. The pause until 8 s
    // lets the first blood effect end before the pedestrian is hit.
    auto d = playLevel1(dir, {R"({"at": 3.2, "press": "PlayButton"})",
                              R"({"at": 3.6, "teleport": "zanterMale", "to": [1.45, 0, -20]})",
                              R"({"at": 4, "dump": ["Blood (spilt).active", "zanterMale.eulerAngles"]})",
                              R"({"at": 4.1, "call": "UIController.UIController.fireLookAt"})",
                              R"({"at": 4.2, "call": "Thug Walker.EnemyAI.GetHit", "args": [10, true, false]})",
                              R"({"at": 4.3, "dump": ["Blood (spilt).active", "Blood (spilt).position", "Thug Walker.position", "zanterMale.eulerAngles"]})",
                              R"({"at": 8, "dump": ["Blood (spilt).active"]})",
                              R"({"at": 8.1, "call": "Pedestrian 2.NPCScript.GetHit", "args": [1, true, false]})",
                              R"({"at": 8.2, "dump": ["Blood (spilt).position", "Pedestrian 2.position"]})", R"({"at": 8.3, "quit": true})"});
    ASSERT_EQ(d.size(), 4u);
    // A dumped null means that no such object exists, which is not the same as false for an
    // inactive one. So this checks that the effect has not been spawned, and the later null that
    // it has been removed.
    EXPECT_TRUE(d[0]["Blood (spilt).active"].is_null()) << "no blood before a hit";
    EXPECT_EQ(d[1]["Blood (spilt).active"], true) << "a bleeding hit on a thug spawns blood";
    EXPECT_LT(flatDistance(d[1]["Blood (spilt).position"], d[1]["Thug Walker.position"]), 0.5f);
    EXPECT_TRUE(d[2]["Blood (spilt).active"].is_null()) << "the spent effect is gone a few seconds later";
    // As the first effect was gone at 8 s, the blood found here can only come from the
    // pedestrian's own hit.
    EXPECT_LT(flatDistance(d[3]["Blood (spilt).position"], d[3]["Pedestrian 2.position"]), 0.5f) << "pedestrians bleed too";
    // The smoker 6 m ahead, a little to the right of the view's centre line: fireLookAt
    // turns the player to face him.
    EXPECT_NEAR(heading(d[0]["zanterMale.eulerAngles"][1].get<float>()), 0.0f, 1.0f);
    // The player stands at (1.45, -20) and the smoker at (2, -14), so dx is 0.55 and dz is 6,
    // about 5.2 degrees. With a tolerance of 1 degree, a player still facing 0 fails. Moving the
    // teleport or the smoker means changing these numbers.
    EXPECT_NEAR(heading(d[1]["zanterMale.eulerAngles"][1].get<float>()), heading(std::atan2(0.55f, 6.0f) * 57.29578f), 1.0f);
}

TEST(Level1Keys, ThePauseKeyPausesAndResumesOnce) {
    for (const char* key : {"Escape", "Gamepad Start"}) {
        SCOPED_TRACE(key);
        TempDir dir;
        // The key name is put in JSON quotes here, as it is spliced into the script lines as a
        // value.
        const std::string k = std::string("\"") + key + "\"";
        // Pausing brings up an interstitial, so the script closes it at 16 s, before the key is
        // pressed again at 16.5 s to resume.
        auto d = playLevel1(dir, {R"({"at": 3.2, "press": "PlayButton"})", R"({"at": 11, "key": )" + k + "}",
                                  R"({"at": 11.5, "dump": ["time.timeScale", "PausePanel.activeInHierarchy"]})",
                                  R"({"at": 16, "call": "HouseAds.HouseAdView.Close"})", R"({"at": 16.5, "key": )" + k + "}",
                                  R"({"at": 17.5, "dump": ["time.timeScale", "PausePanel.activeInHierarchy"]})",
                                  R"({"at": 17.6, "quit": true})"});
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0]["time.timeScale"], 0.0);
        EXPECT_EQ(d[0]["PausePanel.activeInHierarchy"], true);
        EXPECT_EQ(d[1]["time.timeScale"], 1.0) << "the second press resumes";
        EXPECT_EQ(d[1]["PausePanel.activeInHierarchy"], false);
        // The whole list is compared, so a key press handled twice shows up as an extra Pause or
        // Resume even when the final time scale is right.
        EXPECT_EQ(progressionSteps(dir.path()), (std::vector<std::string>{"Started", "Pause", "Resume"})) << "one pause, one resume";
        EXPECT_EQ(adCalls(dir, "showInterstitial"), 1) << "one interstitial for one pause";
    }
}

TEST(Level1Ragdoll, AnImpactKnocksALimbAndTheLimbsScore) {
    TempDir dir;
    // The push starts 3 units in front of the smoker, 1.2 up, and points along -z towards him. The
    // limb is read 0.1 s later; the score is read after 3 s, which gives the body time to fall.
    auto d = playLevel1(dir, {R"({"at": 3.2, "press": "PlayButton"})",
                              R"({"at": 4, "call": "Thug Smoker.StairDismount.RagdollHit", "args": [[2, 1.2, -11], [0, 0, -1]]})",
                              R"({"at": 4.1, "dump": ["Thug Smoker.StairDismount.impactTarget"]})",
                              R"({"at": 7, "dump": ["Thug Smoker.StairDismount.score", "Thug Smoker.position", "Thug Smoker/mixamorig:Hips.RagdollPartScript.mainScript"]})",
                              R"({"at": 7.1, "quit": true})"});
    ASSERT_EQ(d.size(), 2u);
    const json& target = d[0]["Thug Smoker.StairDismount.impactTarget"];
    // Checked first because get<std::string>() throws on a null, which would hide the reason for
    // the failure.
    ASSERT_TRUE(target.is_string());
    // rfind with position 0 can only match at the very start, so a result of 0 means the name
    // begins with the prefix.
    EXPECT_EQ(target.get<std::string>().rfind("mixamorig:", 0), 0u) << "a limb takes the push, not the body's root: " << target;
    EXPECT_EQ(d[1]["Thug Smoker/mixamorig:Hips.RagdollPartScript.mainScript"], "Thug Smoker") << "limbs carry part scripts";
    EXPECT_GT(d[1]["Thug Smoker.StairDismount.score"].get<int>(), 0) << "the limbs scored their hard landings";
    // (2, 0, -14) is where the smoker stands in the scene. The limbs may fly, but the object that
    // carries them has to stay there.
    EXPECT_LT(flatDistance(d[1]["Thug Smoker.position"], json::array({2, 0, -14})), 0.1f) << "the root was not shoved";
}

TEST(Level1Hud, LayersFromTheFadeToTheCompletePanel) {
    TempDir dir;
    // The dumps in order: 0 the opening fade, 1 the intro card, 2 just after the hints, 3 once the
    // look hint has gone, 4 the damage flash 0.05 s after its call, 5 the pause panel, 6 the
    // complete panel. A dump added in between shifts the indices used below.
    auto d = playLevel1(dir, {R"({"at": 1, "dump": ["ui.drawOrder"]})", R"({"at": 3, "dump": ["ui.drawOrder"]})",
                              R"({"at": 3.2, "press": "PlayButton"})",
                              R"({"at": 11, "dump": ["ui.drawOrder", "dragcamera.activeInHierarchy"]})",
                              R"({"at": 18, "dump": ["dragcamera.activeInHierarchy"]})",
                              R"({"at": 18.2, "call": "UIController.UIController.DamageFlash"})",
                              R"({"at": 18.25, "dump": ["ui.drawOrder"]})", R"({"at": 18.5, "press": "PauseButton"})",
                              R"({"at": 19, "dump": ["ui.drawOrder"]})", R"({"at": 19.1, "call": "HouseAds.HouseAdView.Close"})",
                              R"({"at": 19.2, "press": "ResumeButton"})",
                              R"({"at": 20, "call": "GameManager.GameManager.CallLevelComplete", "args": [0]})",
                              R"({"at": 23, "dump": ["ui.drawOrder"]})", R"({"at": 23.1, "quit": true})"});
    ASSERT_EQ(d.size(), 7u);
    const json& opening = d[0]["ui.drawOrder"];
    // "(repaint)" marks where the minimap is drawn in the list. Together the two checks place it
    // above the HUD's health bar and below the fade.
    EXPECT_LT(drawnAt(opening, "(repaint)"), drawnAt(opening, "FadePanel")) << "the fade covers the minimap";
    EXPECT_GT(drawnAt(opening, "(repaint)"), drawnAt(opening, "healthFill")) << "the minimap is over the HUD";
    const json& intro = d[1]["ui.drawOrder"];
    EXPECT_LT(drawnAt(intro, "HintOverlay"), drawnAt(intro, "PlayButton")) << "the intro card is not under the hint dim";
    EXPECT_EQ(d[2]["dragcamera.activeInHierarchy"], true) << "the look hint shows when the hints end";
    EXPECT_EQ(d[3]["dragcamera.activeInHierarchy"], false) << "and goes away";
    const json& flash = d[4]["ui.drawOrder"];
    EXPECT_LT(drawnAt(flash, "(repaint)"), drawnAt(flash, "damageFlash"));
    const json& paused = d[5]["ui.drawOrder"];
    EXPECT_LT(drawnAt(paused, "(repaint)"), drawnAt(paused, "Dim")) << "the pause dim covers the minimap";
    const json& complete = d[6]["ui.drawOrder"];
    EXPECT_LT(drawnAt(complete, "(repaint)"), drawnAt(complete, "Dim"));
    // The title has to be in the list before the loop below can compare the hints with its index.
    EXPECT_GE(drawnAt(complete, "Title"), 0);
    for (const char* hint : {"dragcamera", "specialoffer", "HintOverlay"})
        if (drawnAt(complete, hint) >= 0) {
            // A hint may be gone by now, which is fine; one that is still drawn must lie beneath
            // the panel's title.
            EXPECT_LT(drawnAt(complete, hint), drawnAt(complete, "Title")) << hint;
        }
}

TEST(Level1Hud, GunButtonsShowOnlyWithAGunAndTogglesShowTheirState) {
    struct Case {
        int weapon;
        bool gunButtons;
    } cases[] = {{1, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("weapon " + std::to_string(c.weapon));
        TempDir dir;
        Prefs(dir.path()).SetInt("SelectedWeapon", c.weapon);
        // RUN is pressed twice and CROUCH once, so the three dumps show both off, both on, and RUN
        // off again.
        auto d = playLevel1(dir, {R"({"at": 3.2, "press": "PlayButton"})",
                                  R"({"at": 11, "dump": ["ZoomButton.activeInHierarchy", "ReloadButton.activeInHierarchy", "RunButton.Image.color", "CrouchButton.Image.color", "RunLit.active", "CrouchLit.active", "KillsCounter.activeInHierarchy", "CarsCounter.activeInHierarchy", "CashCounter.activeInHierarchy"]})",
                                  R"({"at": 11.1, "press": "RunButton"})", R"({"at": 11.3, "press": "CrouchButton"})",
                                  R"({"at": 11.6, "dump": ["RunButton.Image.color", "CrouchButton.Image.color", "zanterMale.ThirdPersonInput.isRunning", "zanterMale.ThirdPersonController.wantsToCrouch", "RunLit.active", "CrouchLit.active"]})",
                                  R"({"at": 11.7, "press": "RunButton"})",
                                  R"({"at": 12, "dump": ["RunButton.Image.color", "RunLit.active"]})", R"({"at": 12.1, "quit": true})"});
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["ZoomButton.activeInHierarchy"], c.gunButtons);
        EXPECT_EQ(d[0]["ReloadButton.activeInHierarchy"], c.gunButtons);
        EXPECT_EQ(d[1]["zanterMale.ThirdPersonInput.isRunning"], true);
        EXPECT_EQ(d[1]["zanterMale.ThirdPersonController.wantsToCrouch"], true);
        // The colours are compared with the same button's own earlier dump and not with fixed
        // values, so restyling the HUD does not break the test as long as on and off still differ.
        EXPECT_NE(d[1]["RunButton.Image.color"], d[0]["RunButton.Image.color"]) << "RUN lights up while running";
        EXPECT_NE(d[1]["CrouchButton.Image.color"], d[0]["CrouchButton.Image.color"]) << "CROUCH lights up while crouching";
        EXPECT_EQ(d[2]["RunButton.Image.color"], d[0]["RunButton.Image.color"]) << "and goes back off";
        // The glow ring round a toggle follows its state the same way.
        EXPECT_EQ(d[0]["RunLit.active"], false);
        EXPECT_EQ(d[0]["CrouchLit.active"], false);
        EXPECT_EQ(d[1]["RunLit.active"], true);
        EXPECT_EQ(d[1]["CrouchLit.active"], true);
        EXPECT_EQ(d[2]["RunLit.active"], false);
        // Level 1 counts knock-outs only: its HUD shows no cars or cash counter.
        EXPECT_EQ(d[0]["KillsCounter.activeInHierarchy"], true);
        EXPECT_EQ(d[0]["CarsCounter.activeInHierarchy"], false);
        EXPECT_EQ(d[0]["CashCounter.activeInHierarchy"], false);
    }
}

TEST(Level1Hud, BannersCoverNoControlAfterAResumeOrARestart) {
    TempDir dir;
    // Both dumps share this list, so the same controls are checked after the resume and after the
    // restart. A rect added here is covered by the loop below without further changes.
    const char* rects = R"(["HouseAdBanner.rect", "HouseAds.HouseAdView.bannersVisible", "CrouchButton.rect", "SpecialAttack.rect", "RunButton.rect", "movementStick.rect", "MeleeButton1.rect", "TauntButton.rect", "WeaponButton.rect", "PauseButton.rect", "HealthBar.rect", "Objectives.rect"])";
    // Each pause brings up a full-screen ad that is closed before the next button is pressed. The
    // restart loads the level afresh, so PlayButton has to be pressed again before the second
    // dump.
    auto d = playLevel1(dir, {R"({"at": 3.2, "press": "PlayButton"})", R"({"at": 11, "press": "PauseButton"})",
                              R"({"at": 11.5, "call": "HouseAds.HouseAdView.Close"})", R"({"at": 12, "press": "ResumeButton"})",
                              std::string(R"({"at": 13, "dump": )") + rects + "}", R"({"at": 13.5, "press": "PauseButton"})",
                              R"({"at": 14, "call": "HouseAds.HouseAdView.Close"})", R"({"at": 14.5, "press": "PauseRestartButton"})",
                              R"({"at": 17, "press": "PlayButton"})", std::string(R"({"at": 18, "dump": )") + rects + "}",
                              R"({"at": 18.1, "quit": true})"},
                        nullptr);
    ASSERT_EQ(d.size(), 2u);
    for (const json& v : d) {
        // Without a visible banner the overlap checks would prove nothing, so the test stops here
        // if none shows.
        ASSERT_EQ(v["HouseAds.HouseAdView.bannersVisible"], 1) << "a banner shows";
        ASSERT_TRUE(v["HouseAdBanner.rect"].is_array()) << "the banner is on screen";
        for (auto& [name, rect] : v.items()) {
            // The banner would overlap itself and the count is not a rect, so both are left out.
            if (name == "HouseAdBanner.rect" || name == "HouseAds.HouseAdView.bannersVisible") continue;
            // A control that is not on screen has no rect array, and rectsOverlap would throw on
            // it; this names the missing control instead.
            ASSERT_TRUE(rect.is_array()) << name << " is on screen";
            EXPECT_FALSE(rectsOverlap(v["HouseAdBanner.rect"], rect)) << "the banner covers " << name;
        }
    }
}

}  // namespace
}  // namespace zn::test
