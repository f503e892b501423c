// The level screen: the pager's ends, choosing and launching a level behind the fade with
// the Gameplay interstitial, locked and missing levels, and the rewarded videos that open
// levels 9 and 10.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/scenarios/MenuRun.h"

namespace zn::test {
namespace {

// Play, SELECT, SELECT: the level screen is in at 18.5 and its move ends at 19.5.
constexpr const char* kToLevels = R"({"at": 3.5, "press": "PlayButton"}
{"at": 9.0, "press": "GoButton"}
{"at": 14.5, "press": "Weaponbutton"}
)";

// Linear search; the video test uses it to show that placement 8 is absent from the interstitials
// that were asked for.
bool has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// With 9 levels unlocked the pager opens on 9, one press right reaches 10, and a second step right
// must change nothing. Nine steps left then bring it from 10 down to 1, where the left arrow goes
// out.
TEST(MenuLevels, ThePagerStopsAtBothEnds) {
    MenuRun m;
    m.store().SetInt("LevelsUnlocked", 9);
    std::string script = std::string(kToLevels) + R"({"at": 19.6, "dump": ["Mainmenu.MainMenuController.leveselection_value", "card9.active", "card9.Button.interactable", "card10.Button.interactable"]}
{"at": 20.0, "press": "rightbtn"}
{"at": 20.6, "dump": ["Mainmenu.MainMenuController.leveselection_value", "card10.active", "card9.active", "rightbtn.active", "leftbtn.active"]}
{"at": 20.7, "call": "Mainmenu.MainMenuController.RightButton"}
{"at": 21.3, "dump": ["Mainmenu.MainMenuController.leveselection_value", "rightbtn.active", "leftbtn.active", "card10.active"]}
)";
    // The calls fall at 21.5, 22.0 and so on up to 25.5, ahead of the last dump at 26.5.
    // std::to_string writes six decimals, such as 21.500000, which is still a valid JSON number.
    double at = 21.5;
    for (int i = 0; i < 9; ++i, at += 0.5) script += R"({"at": )" + std::to_string(at) + R"(, "call": "Mainmenu.MainMenuController.leftButton"}
)";
    script += R"({"at": 26.5, "dump": ["Mainmenu.MainMenuController.leveselection_value", "leftbtn.active", "rightbtn.active", "card1.active", "levelsGameobject.position"]}
{"at": 26.6, "quit": true})";
    ASSERT_EQ(m.run(script), 0);
    auto d = m.dumps();
    // Guards the fixed indexes below: with fewer dumps, d[3] would read past the end of the
    // vector.
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["Mainmenu.MainMenuController.leveselection_value"], 9) << "the pager opens on the highest unlocked level";
    EXPECT_EQ(d[0]["card9.active"], true);
    EXPECT_EQ(d[0]["card9.Button.interactable"], true);
    // The pager may show a level that is still locked; its card just cannot be pressed.
    EXPECT_EQ(d[0]["card10.Button.interactable"], false);
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.leveselection_value"], 10);
    EXPECT_EQ(d[1]["card10.active"], true);
    EXPECT_EQ(d[1]["card9.active"], false);
    EXPECT_EQ(d[1]["rightbtn.active"], false);
    EXPECT_EQ(d[1]["leftbtn.active"], true);
    EXPECT_EQ(d[2]["Mainmenu.MainMenuController.leveselection_value"], 10) << "a further page right keeps 10";
    EXPECT_EQ(d[2]["rightbtn.active"], false);
    EXPECT_EQ(d[2]["leftbtn.active"], true);
    EXPECT_EQ(d[2]["card10.active"], true);
    EXPECT_EQ(d[3]["Mainmenu.MainMenuController.leveselection_value"], 1);
    EXPECT_EQ(d[3]["leftbtn.active"], false);
    EXPECT_EQ(d[3]["rightbtn.active"], true);
    EXPECT_EQ(d[3]["card1.active"], true);
}

// Level n has build index n + 1, because the menu is index 1 and level 1 is index 2, so level 4 is
// expected at 5. The locked card 5 is tried first and must leave the play button off; card 4 then
// turns it on.
TEST(MenuLevels, LevelFourLoadsBuildIndexFiveAfterItsWaitWithTheGameplayInterstitial) {
    MenuRun m;
    // Gives index 5 something to load; the StandIn object read at 23.6 shows that the new scene is
    // up.
    m.addStandInScenes({5});
    m.store().SetInt("LevelsUnlocked", 4);
    // Play is pressed twice at 20.5 and once at 21.0. The load must come between 23.4 and 23.6,
    // three seconds after the first tap; a wait restarted by the tap at 21.0 would end at 24.0 and
    // fail the dump at 23.6.
    std::string script = std::string(kToLevels) + R"({"at": 19.6, "press": "card5"}
{"at": 19.6, "call": "Mainmenu.MainMenuController.LoadLevel", "args": [5]}
{"at": 19.7, "dump": ["Mainmenu.MainMenuController.LevelsUnlocked", "selectionlevelbutton.Button.interactable"]}
{"at": 20.0, "press": "card4"}
{"at": 20.1, "dump": ["card4.Image.sprite", "card1.Image.sprite", "selectionlevelbutton.Button.interactable", "selectionlevelbutton.ScaleTween.enabled"]}
{"at": 20.5, "press": "selectionlevelbutton"}
{"at": 20.5, "press": "selectionlevelbutton"}
{"at": 21.0, "press": "selectionlevelbutton"}
{"at": 22.6, "dump": ["loading.active", "scene.index"]}
{"at": 23.4, "dump": ["scene.index"]}
{"at": 23.6, "dump": ["scene.index", "StandIn.active"]}
{"at": 24.0, "quit": true})";
    ASSERT_EQ(m.run(script), 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0]["selectionlevelbutton.Button.interactable"], false) << "a locked level cannot be chosen";
    EXPECT_EQ(d[1]["card4.Image.sprite"], "level_card_selected");
    EXPECT_EQ(d[1]["card1.Image.sprite"], "level_card");
    EXPECT_EQ(d[1]["selectionlevelbutton.Button.interactable"], true);
    EXPECT_EQ(d[1]["selectionlevelbutton.ScaleTween.enabled"], true) << "the play button pulses";
    EXPECT_EQ(d[2]["loading.active"], true);
    EXPECT_EQ(d[2]["scene.index"], 1);
    EXPECT_EQ(d[3]["scene.index"], 1) << "three seconds of fade and loading first";
    EXPECT_EQ(d[4]["scene.index"], 5);
    EXPECT_EQ(d[4]["StandIn.active"], true);
    const auto shown = m.adPlacements("isInterstitialAvailable");
    ASSERT_FALSE(shown.empty());
    // The screen moves ask for interstitials as well, so the one that belongs to the load is
    // looked for at the end of the list.
    EXPECT_EQ(shown.back(), 8) << "the Gameplay interstitial goes with the load";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 8), 1) << "three taps on play loaded once";
    // Level 5 is tried by its card and again by a direct call to LoadLevel, yet a single refusal
    // is expected in the log.
    EXPECT_EQ(m.logCount("level 5 cannot be chosen"), 1);
}

TEST(MenuLevels, ALevelThisBuildDoesNotHaveSaysSoAndStaysInTheMenu) {
    MenuRun m;
    m.onlyScenes({"1_menu.json", "2_level1.json"});
    // Unlocks level 2, so that what stops the launch is the absent scene at index 3 and not the
    // lock.
    m.store().SetInt("LevelsUnlocked", 2);
    std::string script = std::string(kToLevels) + R"({"at": 20.0, "press": "card2"}
{"at": 20.5, "press": "selectionlevelbutton"}
{"at": 21.0, "dump": ["missingLevelPopup.active", "missingLevelText.Text.text", "loading.active"]}
{"at": 21.5, "press": "MissingLevelOkButton"}
{"at": 25.0, "dump": ["missingLevelPopup.active", "scene.index", "LSPanel.active"]}
{"at": 25.1, "quit": true})";
    ASSERT_EQ(m.run(script), 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["missingLevelPopup.active"], true);
    EXPECT_EQ(d[0]["missingLevelText.Text.text"], "Level 2 is not in this build yet.\nPlay another level!");
    EXPECT_EQ(d[0]["loading.active"], false);
    EXPECT_EQ(d[1]["missingLevelPopup.active"], false);
    // 25.0 is 4.5 s after the tap on play, longer than the three seconds a launch takes, so a load
    // still running behind the popup would be seen here.
    EXPECT_EQ(d[1]["scene.index"], 1);
    EXPECT_EQ(d[1]["LSPanel.active"], true);
}

// One run of the video test: what the player has and does, and whether the level should open.
struct VideoCase {
    const char* name;
    int unlocked;        // 9 or 10: the level whose video is owed
    const char* ads;     // --ads
    bool closeEarly;     // the player closes the video before its end
    // The expected outcome; it decides the stored key, the open or closed marker, and the scene
    // that the second choice of the card ends in.
    bool rewarded;
};

// Each case gets its own MenuRun, so a reward stored by one cannot open the level for the next.
// The card is chosen twice: first to get the offer, then to see whether the level now loads.
TEST(MenuLevels, AWatchedVideoOpensLevelNineOrTen) {
    const VideoCase cases[] = {
        {"level 9, watched to the end", 9, "fill", false, true},
        {"level 9, closed early", 9, "fill", true, false},
        {"level 9, no video to show", 9, "nofill", false, false},
        {"level 10, watched to the end", 10, "fill", false, true},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        MenuRun m;
        // Build indexes 10 and 11 are levels 9 and 10; a rewarded case needs its scene to exist or
        // the second choice could not load it.
        m.addStandInScenes({10, 11});
        m.store().SetInt("LevelsUnlocked", c.unlocked);
        const std::string n = std::to_string(c.unlocked);
        // The two levels keep their rewards under different keys, one "RewardVideo" and the other
        // "RewardedVideo". The second is spelled like the offer's object, but prefs.RewardedVideo
        // is the stored key and RewardedVideo.active the panel.
        const std::string key = c.unlocked == 9 ? "RewardVideo" : "RewardedVideo";
        // The player closes the interstitial still up from the screen moves first.
        std::string script = std::string(kToLevels) + R"({"at": 19.6, "call": "HouseAdView.Close"}
{"at": 20.0, "press": "cardN"}
{"at": 20.1, "dump": ["RewardedVideo.active"]}
{"at": 20.3, "dump": ["RewardedVideo.active", "scene.index"]}
{"at": 20.5, "press": "WatchVideoButton"}
)";
        // Falls 1.5 s after the tap on the watch button at 20.5. It stands in the text before the
        // dump at 21.0, although its time is later.
        if (c.closeEarly) script += R"({"at": 22.0, "call": "HouseAdView.Close"}
)";
        script += R"({"at": 21.0, "dump": ["video_popup.active", "RewardedVideo.active"]}
{"at": 27.0, "dump": ["prefs.KEY", "levelNopen.active", "levelNclose.active", "scene.index"]}
{"at": 27.5, "press": "cardN"}
{"at": 31.0, "dump": ["scene.index", "RewardedVideo.active"]}
{"at": 31.1, "quit": true})";
        // Fills in the level number, for example cardN becomes card10. The loop ends because the
        // replacement no longer holds the placeholder; the counts 5, 6 and 3 are the lengths of
        // the three placeholders and must change with them.
        for (size_t at; (at = script.find("cardN")) != std::string::npos;) script.replace(at, 5, "card" + n);
        for (size_t at; (at = script.find("levelN")) != std::string::npos;) script.replace(at, 6, "level" + n);
        for (size_t at; (at = script.find("KEY")) != std::string::npos;) script.replace(at, 3, key);
        ASSERT_EQ(m.run(script, {"--ads", c.ads}), 0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0]["RewardedVideo.active"], false) << "the offer comes after 0.15 s";
        EXPECT_EQ(d[1]["RewardedVideo.active"], true);
        EXPECT_EQ(d[1]["scene.index"], 1) << "nothing loads while the video is owed";
        const bool nofill = std::string(c.ads) == "nofill";
        // Without a video to show, the player gets a popup in place of the offer, half a second
        // after the tap.
        EXPECT_EQ(d[2]["video_popup.active"], nofill);
        if (nofill) {
            EXPECT_EQ(d[2]["RewardedVideo.active"], false);
        }
        if (c.rewarded) {
            EXPECT_EQ(d[3]["prefs." + key], 1);
        } else {
            // Null means that the key was never written, which is stricter than finding a 0 there.
            EXPECT_TRUE(d[3]["prefs." + key].is_null());
        }
        EXPECT_EQ(d[3]["level" + n + "open.active"], c.rewarded);
        EXPECT_EQ(d[3]["level" + n + "close.active"], !c.rewarded);
        EXPECT_EQ(d[3]["scene.index"], 1) << "the level does not start by itself";
        // Choosing it again: an opened level loads its own build index (no interstitial);
        // a locked one offers the video again.
        EXPECT_EQ(d[4]["scene.index"], c.rewarded ? c.unlocked + 1 : 1);
        if (c.rewarded) {
            // Looks through the whole run, so the Gameplay placement may not have been asked for
            // at an earlier moment either.
            EXPECT_FALSE(has(m.adPlacements("isInterstitialAvailable"), 8));
        }
    }
}

// The count is held to 1..10 when it is read: 0 and -4 become 1, and 99 becomes 10. The pager
// opens on the corrected value too.
TEST(MenuLevels, DamagedUnlockCountsArePulledIntoRange) {
    for (auto [stored, seen] : {std::pair{0, 1}, std::pair{99, 10}, std::pair{-4, 1}}) {
        MenuRun m;
        m.store().SetInt("LevelsUnlocked", stored);
        ASSERT_EQ(m.run(R"({"at": 3.5, "dump": ["Mainmenu.MainMenuController.LevelsUnlocked", "Mainmenu.MainMenuController.leveselection_value", "card1.Button.interactable", "card10.Button.interactable", "prefs.LevelsUnlocked"]}
{"at": 3.6, "quit": true})"),
                  0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]["Mainmenu.MainMenuController.LevelsUnlocked"], seen) << stored;
        EXPECT_EQ(d[0]["Mainmenu.MainMenuController.leveselection_value"], seen) << stored;
        EXPECT_EQ(d[0]["card1.Button.interactable"], true) << stored;
        // Just the stored 99 reaches 10 after the correction, so it alone opens the last card.
        EXPECT_EQ(d[0]["card10.Button.interactable"], seen == 10) << stored;
        EXPECT_EQ(d[0]["prefs.LevelsUnlocked"], stored) << "the store is left as it was";
        // The warning quotes the raw stored number and not the corrected one, and appears once per
        // run.
        EXPECT_EQ(m.logCount("\"LevelsUnlocked\" holds " + std::to_string(stored)), 1) << stored;
    }
}

}  // namespace
}  // namespace zn::test
