// The HUD at scene load and start: the chosen body and its look, weapon controls, the
// driving style, damaged store values, the opening and the one-time hints.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UiTween.h"
#include "game/level/GameManager.h"
#include "game/level/UIController.h"
#include "tests/game/level/LevelTestSupport.h"
#include "tests/game/services/AdsTestSupport.h"

namespace zn::test {
namespace {

// The HUD takes its choices from the store while the level loads and starts, so each case writes
// the store first, then loads, then runs two frames before it looks.
class LevelHudStartTest : public LevelTest {};

TEST_F(LevelHudStartTest, CharacterChoosesBodyTexturesAndAccessories) {
    struct Case {
        int stored;  // -1 never written
        const char* body;
        const char* texture;  // male body texture; "scene" when untouched
        bool nose, mask;
    } cases[] = {
        {-1, "ZanterMale", "body1", true, false}, {1, "ZanterMale", "body1", true, false},
        {2, "ZanterMale", "body2", false, false}, {4, "ZanterMale", "body4", false, true},
        {5, "ZanterMale", "body5", false, false}, {6, "ZanterFemale", "scene", false, false},
        {9, "ZanterMale", "body1", true, false},  // damaged: falls back to character 1
        {0, "ZanterMale", "body1", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        if (c.stored < 0) prefs().DeleteKey("SelectedCharacter");
        else prefs().SetInt("SelectedCharacter", c.stored);
        std::string log;
        // The capture spans the load and the first frames, where a damaged value is reported.
        logging::setCapture(&log);
        loadLevel();
        run(0.1);
        // The capture points at a local string, so it is released before that string goes out of
        // scope.
        logging::setCapture(nullptr);
        EXPECT_EQ(gm().player, obj(c.body)) << "the level controller's player is the chosen body";
        EXPECT_EQ(obj("PlayerCamera")->getComponent<LevelTestFollow>()->target, obj(c.body));
        EXPECT_TRUE(active(c.body));
        // For character 6 the female body is played and the male one keeps the texture from the
        // scene.
        EXPECT_EQ(obj("MaleBody")->getComponent<MeshRenderer>()->texture, c.texture);
        if (c.stored == 6) {
            EXPECT_FALSE(obj("ZanterMale")->activeSelf());
        }
        EXPECT_EQ(obj("Nose")->activeSelf(), c.nose);
        EXPECT_EQ(obj("Mask")->activeSelf(), c.mask);
        // An unwritten key also gives character 1, but without a warning; the warning is for
        // stored values that name no character.
        const bool damaged = c.stored == 9 || c.stored == 0;
        EXPECT_EQ(log.find("\"SelectedCharacter\" holds") != std::string::npos, damaged) << log;
    }
}

TEST_F(LevelHudStartTest, WeaponChoosesControlsSlotAndCrosshair) {
    struct Case {
        int stored;
        bool hammer;
        int slot;  // -1: untouched
    } cases[] = {{1, true, -1}, {5, false, 4}, {8, false, 7}, {12, true, -1}, {-3, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        prefs().SetInt("SelectedWeapon", c.stored);
        loadLevel();
        run(0.1);
        // The damaged values 12 and -3 are replaced by 1, the hammer, in the HUD's own field too;
        // 1, 5 and 8 stay as stored.
        EXPECT_EQ(hud().selectedWeapons, c.hammer && c.stored != 1 ? 1 : c.stored);
        EXPECT_FALSE(obj("punchbutton")->activeSelf());
        EXPECT_EQ(obj("MeleeButton1")->activeSelf(), c.hammer);
        EXPECT_EQ(obj("maleHammer")->activeSelf(), c.hammer);
        EXPECT_EQ(obj("FireButton")->activeSelf(), !c.hammer);
        EXPECT_EQ(obj("PlayerCamera")->getComponent<LevelTestCrosshair>()->enabled(), !c.hammer);
        EXPECT_EQ(obj("ZanterMale")->getComponent<LevelTestPlayer>()->heldSlot, c.slot);
        EXPECT_EQ(gm().weaponState, WeaponState::None) << "the start does not change the mode";
    }
}

TEST_F(LevelHudStartTest, DrivingControlsAlwaysStartWithButtons) {
    // The flag is static and survives a load, so both earlier values are tried: buttons must come
    // up even after a level left in steering mode.
    for (bool before : {true, false}) {
        UIController::isSteering = before;
        loadLevel();
        run(0.1);
        EXPECT_FALSE(UIController::isSteering);
        EXPECT_FALSE(obj("steerUI_Car")->activeSelf());
        EXPECT_TRUE(obj("buttonUI_Car")->activeSelf());
        // One change has to move the flag and both control groups together, so that exactly one
        // group is on show.
        hud().ChangeDriveInput();
        EXPECT_TRUE(UIController::isSteering);
        EXPECT_TRUE(obj("steerUI_Car")->activeSelf());
        EXPECT_FALSE(obj("buttonUI_Car")->activeSelf());
    }
}

TEST_F(LevelHudStartTest, OpeningFadesAndOpensTheIntroAfterTwoSecondsAndSendsStarted) {
    loadLevel();
    run(0.1);
    EXPECT_EQ(progression(), (std::vector<std::string>{"Started"}));
    EXPECT_EQ(analyticsEvents()[0]["value"], "Level1");
    auto* fade = obj("FadePanel")->getComponent<UiTween>();
    EXPECT_TRUE(fade->isOpen());
    // The opening lasts 2 s. The checks stand at 1.9 s and 2.1 s after the load, just before the
    // change and just after it.
    run(1.8);
    EXPECT_TRUE(fade->isOpen());
    EXPECT_FALSE(active("Tutorial_Intro_Panel"));
    run(0.2);
    EXPECT_FALSE(fade->isOpen()) << "the black cover fades away";
    EXPECT_TRUE(obj("Tutorial_Intro_Panel")->getComponent<UiTween>()->isOpen());

    // Without the intro, the cutscene takes the player camera.
    loadLevel();
    // Set before the first frame, as is the cutscene object below, so the opening finds both when
    // its 2 s are over.
    hud().Iscutscene = false;
    Object* cut = scene().createObject("Cutscene");
    // Created inactive, so that finding it active later proves the opening switched it on.
    cut->SetActive(false);
    hud().Cutscene = cut;
    run(2.1);
    EXPECT_TRUE(cut->activeSelf());
    EXPECT_FALSE(active("PlayerCamera"));
    EXPECT_FALSE(obj("Tutorial_Intro_Panel")->getComponent<UiTween>()->isOpen());
}

TEST_F(LevelHudStartTest, HintsPlayOnceInGameTimeAndWriteTheirKeyFirst) {
    loadLevel();
    run(0.1);
    hud().tutorialHint();
    EXPECT_EQ(prefs().GetInt("TutorialHint", 0), 1) << "written before the first hint";
    struct Step {
        double at;
        // A hint lasts 1.5 s, and each sample falls in the middle of one: 0.75 s in the first,
        // 2.25 s in the second, and so on. Five hints end at 7.5 s.
        const char* shown;
    } steps[] = {{0.75, "specialoffer"}, {2.25, "crouch"}, {3.75, "walk"}, {5.25, "switchButton"}, {6.75, "movement"}};
    const char* hints[] = {"specialoffer", "crouch", "walk", "switchButton", "movement"};
    double t = 0;
    for (const Step& s : steps) {
        // The times are counted from the start of the hints, so each pass runs the difference:
        // 0.75 s first, then 1.5 s each time.
        run(s.at - t, 0.01f);
        t = s.at;
        for (const char* h : hints) EXPECT_EQ(obj(h)->activeSelf(), std::string(h) == s.shown) << "at " << s.at << ": " << h;
        EXPECT_FALSE(obj("Controllers")->activeSelf());
    }
    hud().PauseGame();
    // Stopped at 6.75 s, the last hint has 0.75 s left. 3 s would use that up four times over if
    // the hints ran in real time.
    run(3);
    EXPECT_TRUE(obj("movement")->activeSelf()) << "a pause freezes the hints";
    hud().ResumeGame();
    // Slightly more than the 0.75 s left before the pause, which takes the sequence past its end
    // at 7.5 s.
    run(0.8, 0.01f);
    EXPECT_TRUE(obj("Controllers")->activeSelf()) << "7.5 s of game time in all";
    EXPECT_TRUE(obj("dragcamera")->activeSelf());
    EXPECT_TRUE(obj("HintOverlay")->activeSelf()) << "the overlay stays; only its image goes";
    EXPECT_FALSE(obj("HintOverlay")->getComponent("Image")->enabled());

    // A second play shows the controls at once.
    loadLevel();
    // The key written by the first play is still in the store after the reload, and it is what
    // makes this play skip the hints.
    run(0.1);
    hud().tutorialHint();
    EXPECT_TRUE(obj("Controllers")->activeSelf());
    EXPECT_FALSE(obj("HintOverlay")->activeSelf());
    EXPECT_FALSE(obj("specialoffer")->activeSelf());
}

TEST_F(LevelHudStartTest, ResolutionKeepsTheScreensAspectAt650Lines) {
    // The width is cut down to a whole number, not rounded: 2400 x 650 / 1080 is 1444.4 and
    // becomes 1444, and 1920 x 650 / 1080 is 1155.6 and becomes 1155. A screen with no width gives
    // a zero size.
    EXPECT_EQ(UIController::resolutionFor({2400, 1080}, 650), Vec2(1444, 650));
    EXPECT_EQ(UIController::resolutionFor({1920, 1080}, 650), Vec2(1155, 650));
    EXPECT_EQ(UIController::resolutionFor({0, 1080}, 650), Vec2(0, 0));
}

TEST_F(LevelHudStartTest, AnOutOfRangeResolutionIsRefusedOrClampedWithAWarning) {
    loadLevel();
    run(0.1);
    std::string log;
    logging::setCapture(&log);
    // One below the smallest 32-bit int, so it cannot be passed as the method's argument and the
    // call reports failure.
    EXPECT_FALSE(hud().call("SetResolution", {int64_t(-2147483649)})) << "beyond int: refused";
    // The largest 32-bit int does fit, so the call goes through, and the size is brought down to
    // 8192 with a line in the log.
    EXPECT_TRUE(hud().call("SetResolution", {2147483647}));
    logging::setCapture(nullptr);
    EXPECT_NE(log.find("using 8192"), std::string::npos) << log;
}

TEST_F(LevelHudStartTest, KeysWorkTheHudButtons) {
    loadLevel();
    run(0.1);
    hud().tutorialHint();  // first play: the controls come at the end of the hints
    // Just past the 7.5 s of the hints, when the controls have come up and the keys have buttons
    // to work.
    run(7.6);
    auto* keys = engine->addSystem(std::make_unique<KeyPresser>());
    auto tap = [&](const char* key) {
        keys->downs.push_back(key);
        // A few frames let the key go down and its button act before the result is read.
        frames(3);
    };
    tap("Escape");
    EXPECT_EQ(engine->time().timeScale, 0) << "Escape presses the pause button";
    run(0.5);
    tap("Escape");
    EXPECT_EQ(engine->time().timeScale, 1) << "and then the resume button";
    run(0.5);  // keys reach only what a finger could: the pause panel fades out first
    tap("Q");
    // The mode is None when a level starts, so the first press of the weapon button brings Melee.
    EXPECT_EQ(gm().weaponState, WeaponState::Melee) << "Q works the weapon button";
}

}  // namespace
}  // namespace zn::test
