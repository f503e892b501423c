// The main menu scene as a player meets it: a fresh install, the moves between the four
// screens with their timings, ads and analytics, the settings panel, and keys and a pad.
#include <gtest/gtest.h>

#include "game/level/SceneMap.h"
#include "tests/scenarios/MenuRun.h"

namespace zn::test {
namespace {

using nlohmann::json;

// Checks that each channel of a dumped colour equals a byte value scaled to 0..1, so 152 stands
// for about 0.596. The tolerance of 1e-4 is far below one byte step, about 0.0039, so a
// neighbouring grey fails. ASSERT_TRUE leaves only this helper on failure; the calling test goes
// on.
void expectGrey(const json& ambient, int byte) {
    ASSERT_TRUE(ambient.is_array()) << ambient;
    for (auto& c : ambient) EXPECT_NEAR(c.get<double>(), byte / 255.0, 1e-4) << ambient;
}

// Nothing is put in the store before the run, so the values read back are the game's own defaults.
// The dumps at 2.5 and 3.5 stand on either side of the cover's three seconds; the last one, 5.5 s
// after Play, finds the character screen settled.
TEST(MenuScene, AFreshInstallOpensOnLevelOneWithNoCoinsAndTheFirstCharacterAndWeapon) {
    MenuRun m;
    ASSERT_EQ(m.run(R"({"at": 2.5, "dump": ["Mainmenu.active", "LoadingCover.active"]}
{"at": 3.5, "dump": ["Mainmenu.active", "LoadingCover.active", "MMPanel.active", "coinsMaintext.Text.text", "earnedCoinsText.Text.text", "coinsStoretext.Text.text", "Mainmenu.MainMenuController.LevelsUnlocked", "Mainmenu.MainMenuController.leveselection_value", "Mainmenu.MainMenuController.CharSelected", "Mainmenu.MainMenuController.graphicsQuality", "prefs.Character1", "prefs.Weapon1", "card1.Button.interactable", "card2.Button.interactable", "lock1.active", "lock2.active", "leftbtn.active", "rightbtn.active"]}
{"at": 5.0, "press": "PlayButton"}
{"at": 10.5, "dump": ["CSPanel.active", "GoButton.Button.interactable", "charBuy1.active", "prefs.SelectedCharacter", "char1.active", "nose.active", "CSleft.active", "CSright.active"]}
{"at": 10.6, "quit": true})"),
              0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["Mainmenu.active"], false) << "the cover hides the menu for 3 s";
    EXPECT_EQ(d[0]["LoadingCover.active"], true);
    EXPECT_EQ(d[1]["Mainmenu.active"], true);
    EXPECT_EQ(d[1]["LoadingCover.active"], false);
    EXPECT_EQ(d[1]["MMPanel.active"], true);
    // Three labels on different screens show the same balance, so all of them have to be filled at
    // the start.
    for (const char* counter : {"coinsMaintext.Text.text", "earnedCoinsText.Text.text", "coinsStoretext.Text.text"})
        EXPECT_EQ(d[1][counter], "0") << counter;
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.LevelsUnlocked"], 1);
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.leveselection_value"], 1);
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.CharSelected"], 1);
    EXPECT_EQ(d[1]["Mainmenu.MainMenuController.graphicsQuality"], 1) << "high quality by default";
    // A stored 0 means owned here, and a missing key means not bought. The game writes the 0 for
    // the first character and weapon itself, as the empty store did not have them.
    EXPECT_EQ(d[1]["prefs.Character1"], 0);
    EXPECT_EQ(d[1]["prefs.Weapon1"], 0);
    EXPECT_EQ(d[1]["card1.Button.interactable"], true);
    EXPECT_EQ(d[1]["card2.Button.interactable"], false);
    EXPECT_EQ(d[1]["lock1.active"], false);
    EXPECT_EQ(d[1]["lock2.active"], true);
    EXPECT_EQ(d[1]["leftbtn.active"], false) << "the pager starts at its first card";
    EXPECT_EQ(d[1]["rightbtn.active"], true);
    EXPECT_EQ(d[2]["CSPanel.active"], true);
    EXPECT_EQ(d[2]["GoButton.Button.interactable"], true) << "character 1 is owned";
    EXPECT_EQ(d[2]["charBuy1.active"], false);
    EXPECT_EQ(d[2]["prefs.SelectedCharacter"], 1);
    EXPECT_EQ(d[2]["char1.active"], true);
    EXPECT_EQ(d[2]["nose.active"], true) << "character 1 wears the red nose";
    EXPECT_EQ(d[2]["CSleft.active"], false);
    EXPECT_EQ(d[2]["CSright.active"], true);
}

// Walks from the main menu to the level screen and back again. Dumps stand 0.1 s before and after
// the expected switches: 8.9 and 9.1 for the Play at 5.0, 22.4 and 22.6 for the SELECT at 18.5,
// 27.9 and 28.1 for the one at 24.0, and 11.9 and 12.1 for the back press at 11.0.
TEST(MenuScene, ForwardMovesTakeFourSecondsToTheNewScreenAndBackMovesOne) {
    MenuRun m;
    // The list read at nearly every stop, kept in one place so that the dumps can be compared by
    // index. It replaces the placeholder P in the script.
    const std::string panels = R"("MMPanel.active", "CSPanel.active", "WSPanel.active", "LSPanel.active", "loading.active", "TitleItem.active", "render.ambientLight")";
    std::string script = R"({"at": 5.0, "press": "PlayButton"}
{"at": 5.0, "press": "PlayButton"}
{"at": 8.9, "dump": [P]}
{"at": 9.1, "dump": [P]}
{"at": 10.2, "dump": [P]}
{"at": 11.0, "press": "CSBackButton"}
{"at": 11.9, "dump": [P]}
{"at": 12.1, "dump": [P]}
{"at": 13.0, "press": "PlayButton"}
{"at": 18.5, "press": "GoButton"}
{"at": 22.4, "dump": [P]}
{"at": 22.6, "dump": [P]}
{"at": 24.0, "press": "Weaponbutton"}
{"at": 27.9, "dump": [P]}
{"at": 28.1, "dump": [P]}
{"at": 30.0, "press": "LSBackButton"}
{"at": 31.1, "dump": [P, "Weapons.active", "w1.active", "selectionlevelbutton.Button.interactable", "selectionlevelbutton.ScaleTween.enabled"]}
{"at": 32.0, "press": "WSBackButton"}
{"at": 33.1, "dump": [P]}
{"at": 33.2, "quit": true})";
    // Searching for "[P" with its bracket leaves names such as PlayButton alone, and at + 1 keeps
    // the bracket itself. The inserted text starts with a quote, so the same spot is not found
    // again and the loop ends.
    for (size_t at; (at = script.find("[P")) != std::string::npos;) script.replace(at + 1, 1, panels);
    ASSERT_EQ(m.run(script), 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 11u);
    // Names the first active panel in the order main, character, weapon, level. After a forward
    // move the right answer also proves that the panels before it are off, since an old one left
    // on would be named first.
    auto screen = [&](size_t i) {
        for (const char* p : {"MMPanel", "CSPanel", "WSPanel", "LSPanel"})
            if (d[i][std::string(p) + ".active"] == true) return std::string(p);
        return std::string("none");
    };
    // Play at 5: the loading overlay covers 6..10, the character screen is in at 9.
    EXPECT_EQ(screen(0), "MMPanel");
    EXPECT_EQ(d[0]["loading.active"], true);
    // The light already has the character screen's grey of 152 at 8.9, while the main panel is
    // still the active one under the loading overlay.
    expectGrey(d[0]["render.ambientLight"], 152);
    EXPECT_EQ(screen(1), "CSPanel");
    // The old panel has to go out at the same switch that brings the new one in.
    EXPECT_EQ(d[1]["MMPanel.active"], false);
    EXPECT_EQ(d[1]["TitleItem.active"], false) << "the main menu's items went out";
    EXPECT_EQ(d[2]["loading.active"], false);
    // Back at 11: one second of fade.
    EXPECT_EQ(screen(3), "CSPanel");
    EXPECT_EQ(screen(4), "MMPanel");
    EXPECT_EQ(d[4]["TitleItem.active"], true) << "the items come in again";
    // Going back also restores the main menu's darker light, 35 against the 152 of the character
    // screen.
    expectGrey(d[4]["render.ambientLight"], 35);
    // CS -> WS and WS -> LS: again four seconds.
    EXPECT_EQ(screen(5), "CSPanel");
    EXPECT_EQ(screen(6), "WSPanel");
    EXPECT_EQ(screen(7), "WSPanel");
    EXPECT_EQ(screen(8), "LSPanel");
    // LS -> WS resets the play button and shows the weapon again; WS -> CS.
    EXPECT_EQ(screen(9), "WSPanel");
    // The level screen was the last one up, so the weapon models have to be switched on again
    // along with the panel.
    EXPECT_EQ(d[9]["Weapons.active"], true);
    EXPECT_EQ(d[9]["w1.active"], true);
    // A level has to be chosen anew on the next visit before play can be pressed.
    EXPECT_EQ(d[9]["selectionlevelbutton.Button.interactable"], false);
    EXPECT_EQ(d[9]["selectionlevelbutton.ScaleTween.enabled"], false);
    EXPECT_EQ(screen(10), "CSPanel");

    // The whole list is compared, so an extra, lost or swapped event fails. The second Play tap at
    // 5.0 adds nothing, while the two SELECT presses together account for three events:
    // CharacterSelect, WeaponSelect and LevelSelection.
    EXPECT_EQ(m.analytics(), (std::vector<std::string>{
                                 "MainMenuEvents ButtonClick Play", "LevelDesignEvents ButtonClick Back_CharacterSelection",
                                 "MainMenuEvents ButtonClick Play", "LevelDesignEvents ButtonClick CharacterSelect",
                                 "LevelDesignEvents ButtonClick WeaponSelect", "LevelDesignEvents ButtonClick LevelSelection",
                                 "LevelDesignEvents ButtonClick Back_LevelSelection",
                                 "LevelDesignEvents ButtonClick Back_WeaponSelection"}))
        << "the double tap on Play made one move";
    // Interstitials halfway: MidScene1 twice (two plays), MidScene2, SelectionScene; none going back.
    EXPECT_EQ(m.adPlacements("isInterstitialAvailable"), (std::vector<int>{9, 9, 10, 2}));
}

// With the flag set, the scene skips the main menu's panel. The cover's three seconds still apply,
// as the dumps at 2.9 and 3.5 show.
TEST(MenuScene, TheDirectPathOpensStraightOnTheCharacterScreen) {
    MenuRun m;
    // This is static state shared by the whole test process and not part of the MenuRun, so it
    // outlives the run unless it is put back.
    MenuCarried::IsDirectLS = true;
    const int code = m.run(R"({"at": 0.5, "dump": ["CoverBottom.active"]}
{"at": 2.9, "dump": ["Mainmenu.active"]}
{"at": 3.5, "dump": ["Mainmenu.active", "CSPanel.active", "MMPanel.active", "Scenes_objects.active", "spritblack.active", "char1.active", "TitleItem.active", "render.ambientLight"]}
{"at": 3.6, "quit": true})");
    // Put back before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the flag set for the tests that follow. That is why the exit code is kept in a
    // variable and checked afterwards.
    MenuCarried::IsDirectLS = false;
    ASSERT_EQ(code, 0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["CoverBottom.active"], false);
    EXPECT_EQ(d[1]["Mainmenu.active"], false);
    EXPECT_EQ(d[2]["Mainmenu.active"], true);
    EXPECT_EQ(d[2]["CSPanel.active"], true);
    EXPECT_EQ(d[2]["MMPanel.active"], false);
    EXPECT_EQ(d[2]["Scenes_objects.active"], false);
    EXPECT_EQ(d[2]["spritblack.active"], true);
    EXPECT_EQ(d[2]["char1.active"], true);
    EXPECT_EQ(d[2]["TitleItem.active"], false) << "the main menu's items stay out";
    // The same grey that a normal move to the character screen ends with, so both ways in give the
    // same light.
    expectGrey(d[2]["render.ambientLight"], 152);
}

// Six is the last character, so the pager opens at its right end. One step left checks that the
// arrow returns and that a locked neighbour can be looked at without becoming the chosen one.
TEST(MenuScene, SelectedCharacterSixOpensWithTheRightArrowHidden) {
    MenuRun m;
    // Makes character 6 owned. Without this key the stored selection would not be accepted, and
    // the menu would fall back to character 1.
    m.store().SetInt("Character6", 0);
    m.store().SetInt("SelectedCharacter", 6);
    // The first dump is read while the main menu is still up, so the arrows are set before the
    // character screen is opened. The left press at 9.6 comes after the move begun at 4.0 has
    // ended.
    ASSERT_EQ(m.run(R"({"at": 3.5, "dump": ["CSright.active", "CSleft.active", "Mainmenu.MainMenuController.CharSelected"]}
{"at": 4.0, "press": "PlayButton"}
{"at": 9.5, "dump": ["femaleZanter.active", "char5.active", "GoButton.Button.interactable", "prefs.SelectedCharacter"]}
{"at": 9.6, "press": "CSleft"}
{"at": 10.2, "dump": ["femaleZanter.active", "char5.active", "CSright.active", "Mainmenu.MainMenuController.CharSelected", "GoButton.Button.interactable", "charBuy5.active", "prefs.SelectedCharacter"]}
{"at": 10.3, "quit": true})"),
              0);
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["CSright.active"], false);
    EXPECT_EQ(d[0]["CSleft.active"], true);
    EXPECT_EQ(d[0]["Mainmenu.MainMenuController.CharSelected"], 6);
    EXPECT_EQ(d[1]["femaleZanter.active"], true);
    EXPECT_EQ(d[1]["GoButton.Button.interactable"], true);
    // Left from 6: the female model goes, the right arrow comes back, 5 is locked.
    EXPECT_EQ(d[2]["femaleZanter.active"], false);
    EXPECT_EQ(d[2]["char5.active"], true);
    EXPECT_EQ(d[2]["CSright.active"], true);
    EXPECT_EQ(d[2]["Mainmenu.MainMenuController.CharSelected"], 5);
    // Character 5 has no key in the store, so SELECT is off and its buy button shows instead.
    EXPECT_EQ(d[2]["GoButton.Button.interactable"], false);
    EXPECT_EQ(d[2]["charBuy5.active"], true);
    EXPECT_EQ(d[2]["prefs.SelectedCharacter"], 6) << "a locked character is never the one played";
}

// Each case gives the presses and the state expected afterwards. The button of the quality in
// force is off and the other one stays on, so the player can always switch back.
TEST(MenuScene, QualityButtonsWriteGraphicsAndLeaveTheOtherOnePressable) {
    struct Case {
        const char* presses;
        int graphics;
        bool lowInteractable, highInteractable;
    } cases[] = {
        {R"({"at": 4.0, "press": "lowQ"})", 0, false, true},
        {R"({"at": 4.0, "press": "lowQ"}
{"at": 4.1, "press": "highQ"})", 1, true, false},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, which starts from the default of high quality. The second
        // case therefore goes from high to low and back to high.
        MenuRun m;
        // The presses are put in between opening the panel and the dump at 4.5. They may hold more
        // than one script line, but have to lie between 3.5 and 4.5 to count.
        ASSERT_EQ(m.run(std::string(R"({"at": 3.5, "press": "SettingsButton"}
)") + c.presses + R"(
{"at": 4.5, "dump": ["prefs.Graphics", "lowQ.Button.interactable", "highQ.Button.interactable", "SettingsPanel.active"]}
{"at": 4.6, "press": "SettingsCloseButton"}
{"at": 5.2, "dump": ["SettingsPanel.active"]}
{"at": 5.3, "quit": true})"),
                  0);
        auto d = m.dumps();
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0]["prefs.Graphics"], c.graphics) << c.presses;
        EXPECT_EQ(d[0]["lowQ.Button.interactable"], c.lowInteractable) << c.presses;
        EXPECT_EQ(d[0]["highQ.Button.interactable"], c.highInteractable) << c.presses;
        EXPECT_EQ(d[0]["SettingsPanel.active"], true);
        EXPECT_EQ(d[1]["SettingsPanel.active"], false);
    }
    // A store that says low quality opens the panel with only "high" pressable.
    MenuRun m;
    // Low quality is the opposite of the default, so the result shows that the stored value is
    // read. The two buttons are set without the settings panel being opened.
    m.store().SetInt("Graphics", 0);
    ASSERT_EQ(m.run(R"({"at": 3.5, "dump": ["lowQ.Button.interactable", "highQ.Button.interactable"]}
{"at": 3.6, "quit": true})"),
              0);
    EXPECT_EQ(m.dumps()[0]["lowQ.Button.interactable"], false);
    EXPECT_EQ(m.dumps()[0]["highQ.Button.interactable"], true);
}

TEST(MenuScene, ArrowsMoveTheFocusEnterPressesAndEscapeGoesBack) {
    MenuRun m;
    // The daily reward opens first on a fresh install; its back key closes it.
    ASSERT_EQ(m.run(R"({"at": 5.0, "key": "Escape"}
{"at": 5.5, "dump": ["DailyPanel.active", "ExitPanel.active"]}
{"at": 5.6, "key": "Escape"}
{"at": 5.8, "dump": ["ExitPanel.active"]}
{"at": 5.9, "key": "Gamepad B"}
{"at": 6.2, "dump": ["ExitPanel.active"]}
{"at": 6.5, "key": "Down"}
{"at": 6.6, "dump": ["FocusFrame.active"]}
{"at": 6.7, "key": "Return"}
{"at": 12.0, "dump": ["CSPanel.active"]}
{"at": 12.1, "key": "Gamepad DpRight"}
{"at": 12.2, "key": "Gamepad A"}
{"at": 16.5, "dump": ["WSPanel.active"]}
{"at": 17.5, "key": "Escape"}
{"at": 18.7, "dump": ["WSPanel.active", "CSPanel.active"]}
{"at": 18.8, "key": "Escape"}
{"at": 20.0, "dump": ["MMPanel.active", "CSPanel.active"]}
{"at": 20.1, "quit": true})"),
              0);
    // Eight dumps, in script order: d[0] to d[2] cover the dialogs, d[3] and d[4] focus and Play,
    // d[5] the pad, d[6] and d[7] the way back.
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 8u);
    EXPECT_EQ(d[0]["DailyPanel.active"], false);
    // One Escape closes one layer: the key that shut the daily reward must not go on to open the
    // exit dialog.
    EXPECT_EQ(d[0]["ExitPanel.active"], false);
    EXPECT_EQ(d[1]["ExitPanel.active"], true) << "back on the main menu asks to quit";
    EXPECT_EQ(d[2]["ExitPanel.active"], false) << "B answers no";
    // The first arrow key just puts the frame on a button and does not move past it, so Return at
    // 6.7 presses PLAY.
    EXPECT_EQ(d[3]["FocusFrame.active"], true);
    EXPECT_EQ(d[4]["CSPanel.active"], true) << "the first focused button is PLAY";
    // Pad and keyboard follow the same rule: the first direction key at 12.1 sets the focus and A
    // at 12.2 presses it. The weapon screen is due four seconds later, at 16.2, and is read at
    // 16.5.
    EXPECT_EQ(d[5]["WSPanel.active"], true) << "the first key on the character screen focuses SELECT";
    EXPECT_EQ(d[6]["WSPanel.active"], false);
    // Escape at 17.5 acts as the back button of the weapon screen, and the one-second move is over
    // by the dump at 18.7. The next Escape, at 18.8, does the same from the character screen.
    EXPECT_EQ(d[6]["CSPanel.active"], true);
    EXPECT_EQ(d[7]["MMPanel.active"], true);
    EXPECT_EQ(d[7]["CSPanel.active"], false);
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

// Presses the five link buttons one after the other, then switches sound off and on in the
// settings. A headless run writes each address to the log instead of opening it, and the log is
// what the test reads.
TEST(MenuScene, LinksOpenTheAddressesOfTheSettingsAndSoundSwitches) {
    MenuRun m;
    ASSERT_EQ(m.run(R"({"at": 3.6, "press": "RateButton"}
{"at": 3.7, "press": "MoreButton"}
{"at": 3.8, "press": "CrossPromoButton"}
{"at": 3.9, "press": "PromoAdButton"}
{"at": 4.0, "press": "PrivacyButton"}
{"at": 4.1, "press": "SettingsButton"}
{"at": 4.5, "press": "soundOff"}
{"at": 4.6, "dump": ["prefs.Sound", "soundOn.Button.interactable", "soundOff.Button.interactable"]}
{"at": 4.7, "press": "soundOn"}
{"at": 4.8, "dump": ["prefs.Sound", "soundOn.Button.interactable", "soundOff.Button.interactable"]}
{"at": 4.9, "quit": true})"),
              0);
    // A count of exactly 1 per address catches both a button that does nothing and one that opens
    // its link twice.
    for (const char* url : {"https://play.google.com/store/apps/details?id=com.zanter.nightcity",
                            "https://play.google.com/store/apps/dev?id=zanter.games",
                            "https://play.google.com/store/apps/details?id=com.zanter.streetrace",
                            "https://play.google.com/store/apps/details?id=com.zanter.citypolice", "https://zanter.games/privacy"})
        EXPECT_EQ(m.logCount(std::string("open URL (headless, not opened): ") + url), 1) << url;
    // Just two of the links report a click; the promotions, the privacy page, the settings and the
    // sound switches must add nothing to the list.
    EXPECT_EQ(m.analytics(), (std::vector<std::string>{"MainMenuEvents ButtonClick RateUs", "MainMenuEvents ButtonClick MoreApps"}));
    auto d = m.dumps();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0]["prefs.Sound"], 0);
    EXPECT_EQ(d[0]["soundOn.Button.interactable"], true);
    // As with the quality buttons, the button of the current state is the one that cannot be
    // pressed.
    EXPECT_EQ(d[0]["soundOff.Button.interactable"], false);
    EXPECT_EQ(d[1]["prefs.Sound"], 1);
    EXPECT_EQ(d[1]["soundOn.Button.interactable"], false);
}

}  // namespace
}  // namespace zn::test
