// The HUD's first half: scene load, level start, opening, hints, driving style, bomb button.
#include "game/level/UIController.h"

#include "engine/services/Device.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/data/Settings.h"
#include "game/frontend/AudioManager.h"
#include "game/level/BombButton.h"
#include "game/level/GameManager.h"
#include "game/level/PlayerLink.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/services/AnalyticsEvents.h"
#include "packages/vehicle/VehicleInput.h"

namespace zn {

UIController* UIController::instance = nullptr;
bool UIController::isSteering = true;
bool UIController::nextads_call = false;

// Each string here is the name under which a field or method is registered, so it must stay the
// same when the C++ member is renamed if callers go by name. The text given to required says what
// the field is needed for; requiredWhen adds a test on the instance, here that Cutscene and its
// camera matter only while Iscutscene is false.
void UIController::describe(Type<UIController>& t) {
    t.field("headshot", &UIController::headshot)
        .field("Levelno", &UIController::Levelno)
        .field("gm", &UIController::gm)
        .field("POI", &UIController::POI)
        .required("hidden at level end")
        .field("IScallingAds", &UIController::IScallingAds)
        .field("isLerp", &UIController::isLerp)
        .field("Cutscene", &UIController::Cutscene)
        .requiredWhen("the level opens with it when Iscutscene is false", [](const UIController& u) { return !u.Iscutscene; })
        .field("cutscnCamera", &UIController::cutscnCamera)
        .requiredWhen("the cutscene films through it when Iscutscene is false", [](const UIController& u) { return !u.Iscutscene; })
        .field("spotLight", &UIController::spotLight)
        .field("Iscutscene", &UIController::Iscutscene)
        .field("specialoffer", &UIController::specialoffer)
        .required("the first control hint; its parent is the hint overlay")
        .field("crouch", &UIController::crouch)
        .required("a control hint")
        .field("walk", &UIController::walk)
        .required("a control hint")
        .field("switchButton", &UIController::switchButton)
        .required("a control hint")
        .field("punchattach", &UIController::punchattach)
        .field("movement", &UIController::movement)
        .required("a control hint")
        .field("dragcamera", &UIController::dragcamera)
        .required("shown when the hints end")
        .field("Controllers", &UIController::Controllers)
        .required("shown when the hints end")
        .field("Level_no", &UIController::Level_no)
        .field("coinsText", &UIController::coinsText)
        .required("the reward counter of the complete panel")
        .field("controls", &UIController::controls)
        .required("hidden while paused")
        .field("InGameUI", &UIController::InGameUI)
        .required("hidden at level end")
        .field("vehicleControls", &UIController::vehicleControls)
        .required("hidden at level end")
        .field("Btn_Bomb", &UIController::Btn_Bomb)
        .field("progressBar", &UIController::progressBar)
        .field("progressFill", &UIController::progressFill)
        .field("allweapons", &UIController::allweapons)
        .field("currentWeapons", &UIController::currentWeapons)
        .required("the guns whose held one turns the player for fireLookAt")
        .field("selectedWeapons", &UIController::selectedWeapons)
        .field("EarnedCoins", &UIController::EarnedCoins)
        .field("nose", &UIController::nose)
        .required("character 1 wears the nose")
        .field("ZanterMask", &UIController::ZanterMask)
        .required("character 4 wears the mask")
        .field("zanterMale", &UIController::zanterMale)
        .required("the body of characters 1 to 5")
        .field("femalezanter", &UIController::femalezanter)
        .required("the body of character 6")
        .field("PlayerBody", &UIController::PlayerBody)
        .field("Playerbottom", &UIController::Playerbottom)
        .field("Playerhair", &UIController::Playerhair)
        .field("PlayerTop", &UIController::PlayerTop)
        .field("zanterbody", &UIController::zanterbody)
        .field("zanterbottom", &UIController::zanterbottom)
        .field("zanterhair", &UIController::zanterhair)
        .field("zanterTop", &UIController::zanterTop)
        .field("selectedPlayer", &UIController::selectedPlayer)
        .field("IsadsShow", &UIController::IsadsShow)
        .field("steerUI_Car", &UIController::steerUI_Car)
        .required("one of the two driving-control variants")
        .field("buttonUI_Car", &UIController::buttonUI_Car)
        .required("one of the two driving-control variants")
        .field("LevelCompletePanel", &UIController::LevelCompletePanel)
        .required("shown when the level is won")
        .field("LevelFailedPanel", &UIController::LevelFailedPanel)
        .required("shown when the level is lost")
        .field("PausePanel", &UIController::PausePanel)
        .required("shown while paused")
        .field("levelTitle", &UIController::levelTitle)
        .field("Tutorial_Intro_Panel", &UIController::Tutorial_Intro_Panel)
        .required("opened 2 s into the level")
        .field("LevelEnd_Panel", &UIController::LevelEnd_Panel)
        .field("FadePanel", &UIController::FadePanel)
        .required("the cover that fades away at the start and in before the next level")
        .field("cash_text_UI", &UIController::cash_text_UI)
        .required("the cash counter")
        .field("people_text_UI", &UIController::people_text_UI)
        .required("the enemy counter")
        .field("cars_text_UI", &UIController::cars_text_UI)
        .field("EnterCarDoor_UI", &UIController::EnterCarDoor_UI)
        .field("ExitCarDoor_UI", &UIController::ExitCarDoor_UI)
        .field("buttonPress", &UIController::buttonPress)
        .field("loading", &UIController::loading)
        .required("shown before the next level loads")
        .field("islaugh", &UIController::islaugh)
        .field("healthFill", &UIController::healthFill)
        .field("damageFlash", &UIController::damageFlash)
        .op("SetHealth", &UIController::SetHealth)
        .op("DamageFlash", &UIController::DamageFlash)
        .op("SetResolution", &UIController::SetResolution)
        .op("ChangeDriveInput", &UIController::ChangeDriveInput)
        .op("tutorialHint", &UIController::tutorialHint)
        .op("startHints", &UIController::startHints)
        .op("StartingShashka", &UIController::StartingShashka)
        .op("Btn_Bomb_Down", &UIController::Btn_Bomb_Down)
        .op("Btn_Bomb_Up", &UIController::Btn_Bomb_Up)
        .op("fireLookAt", &UIController::fireLookAt)
        .op("bannerads", &UIController::bannerads)
        .op("bannerNEWads", &UIController::bannerNEWads)
        .op("PauseGame", &UIController::PauseGame)
        .op("ResumeGame", &UIController::ResumeGame)
        .op("LevelComplete", &UIController::LevelComplete)
        .op("levelcompleteCall", &UIController::levelcompleteCall)
        .op("CoinsIncreas", &UIController::CoinsIncreas)
        .op("LaughingPlayer", &UIController::LaughingPlayer)
        .op("LevelFailed", &UIController::LevelFailed)
        .op("LoadNextLevel", &UIController::LoadNextLevel)
        .op("Loading", &UIController::Loading)
        .op("GameFinishLoading", &UIController::GameFinishLoading)
        .op("Restart", &UIController::Restart)
        .op("GoToMainMenu", &UIController::GoToMainMenu);
}
ZN_COMPONENT(UIController)

void UIController::setLabel(Object* label, const std::string& text) { access::setText(label, text); }

// The screen's aspect times the line count, rounded down: 1920 x 1080 at 650 lines gives 1155 x
// 650. The guard keeps a zero height out of the division, and its {0, 0} is what applyResolution
// tests for.
Vec2 UIController::resolutionFor(Vec2 screen, int height) {
    if (screen.x <= 0 || screen.y <= 0 || height <= 0) return {0, 0};
    return {std::floor(screen.x / screen.y * float(height)), float(height)};
}

void UIController::SetResolution(int _i) { applyResolution(_i); }

void UIController::applyResolution(int _i) {
    // Far beyond any screen; a bigger count would overflow the width worked out from it.
    constexpr int kMaxLines = 8192;
    // Only the upper end is capped here; zero and negative counts go on to resolutionFor, which
    // answers {0, 0} and so leads to the warning below.
    if (_i > kMaxLines) {
        logWarn("SetResolution: ", _i, " lines is more than ", kMaxLines, "; using ", kMaxLines);
        _i = kMaxLines;
    }
    const Vec2 screen = device::screenSize();
    const Vec2 size = resolutionFor(screen, _i);
    if (size.y <= 0) {
        logWarn("SetResolution: no usable size for a ", screen.x, " x ", screen.y, " screen at ", _i, " lines");
        return;
    }
    // The renderer already draws a fixed-height target with the screen's aspect; this
    // names the size the level plays at.
    logInfo("SetResolution: ", int(size.x), " x ", int(size.y));
}

// --- scene load -------------------------------------------------------------------------

namespace {

// The character object of a body: the body itself when tagged "Player", else its first
// descendant so tagged, else the body.
Object* characterOf(Object* body) {
    if (!body || body->compareTag("Player")) return body;
    for (Transform* c : body->transform().children()) {
        Object* o = characterOf(&c->object());
        // The tag is tested again because the recursive call falls back to the child itself when
        // nothing below it is tagged; without the test the search would stop at the first child.
        if (o && o->compareTag("Player")) return o;
    }
    return body;
}

// Puts entry index of the set on the renderer object. A missing object or MeshRenderer is passed
// over in silence, while an index outside the list warns and leaves the present texture; the
// message adds 1 to name the character, so index 2 reports character 3.
void setTexture(Object* renderer, const std::vector<std::string>& set, int index, const char* what) {
    if (!renderer) return;
    if (index < 0 || index >= int(set.size())) {
        logWarn("UIController: no ", what, " texture for character ", index + 1);
        return;
    }
    if (auto* r = renderer->getComponent<MeshRenderer>()) r->texture = set[size_t(index)];
}

}  // namespace

// Settles which body is played before Start runs: it shows the body, dresses it, then hands the
// character to the GameManager and the follow camera. Start relies on gm->player and
// selectedPlayer from here to arm the player and put on the nose or mask.
void UIController::Awake() {
    SetResolution(650);
    instance = this;
    // Cars steer by the on-screen wheel or by "Horizontal" (the steering buttons, keys,
    // a gamepad stick), whichever style the player picked.
    VehicleInput::steeringWheelSelected = [] { return UIController::isSteering; };
    if (!gm) gm = scene() ? scene()->findComponent<GameManager>(true) : nullptr;

    selectedPlayer = keys::readChecked(keys::SelectedCharacter);
    // Both extras start hidden, and Start shows the one that belongs to character 1 or 4, so the
    // other characters need no case of their own.
    access::hide(nose);
    access::hide(ZanterMask);
    // Characters up to 5 share the male body and differ by texture; a higher number gets the
    // female one, whose textures are not changed here.
    if (selectedPlayer > 5) {
        access::hide(zanterMale);
        access::show(femalezanter);
        chosenBody_ = femalezanter;
    } else {
        access::show(zanterMale);
        // Characters count from 1 and the texture lists from 0, so character 3 takes entry 2. A
        // selection of 0 would give -1, which setTexture refuses with a warning.
        const int i = selectedPlayer - 1;
        setTexture(zanterbody, PlayerBody, i, "body");
        setTexture(zanterbottom, Playerbottom, i, "bottom");
        setTexture(zanterhair, Playerhair, i, "hair");
        setTexture(zanterTop, PlayerTop, i, "top");
        chosenBody_ = zanterMale;
    }
    // A body drawn by a character rig wears the chosen character's look ("zanter1" to
    // "zanter5" on the male body, "zanter6" on the female one).
    if (Object* body = characterOf(chosenBody_); body && body->getComponent("HumanoidRig"))
        access::call(body, "SetLook", {str("zanter", std::clamp(selectedPlayer, 1, 6))});
    if (gm) {
        gm->player = characterOf(chosenBody_);
        // The follow camera takes the chosen body as its target.
        if (gm->player && gm->player_Cam) access::setField(gm->player_Cam, "target", Value(gm->player));
    } else {
        logWarn("UIController: the scene has no GameManager");
    }
}

void UIController::OnDestroy() {
    // Clears the pointer only when it is still this object's; a newer controller that has already
    // taken it in Awake keeps it.
    if (instance == this) instance = nullptr;
}

// --- start ------------------------------------------------------------------------------

void UIController::Start() {
    // A pause sets the time scale to 0, and Restart and GoToMainMenu load a scene without raising
    // it; without this reset a level restarted from the pause panel could begin frozen.
    time().timeScale = 1;
    if (AudioManager::instance) AudioManager::instance->AudioSet();
    selectedWeapons = keys::readChecked(keys::SelectedWeapon);
    EarnedCoins = keys::readChecked(keys::EarnedCoins);

    if (gm) {
        // Weapon 1 is the hammer: its button and meshes show and the fire button is hidden. Any
        // other number is held in the slot one below it, so weapon 3 takes slot 2, and brings up
        // the crosshair.
        const bool hammer = selectedWeapons == 1;
        access::setActive(gm->punchbutton, false);
        access::setActive(gm->MeleeButton1, hammer);
        access::setActive(gm->MeleeWeaponMesh, hammer);
        access::setActive(gm->Female_Hammer, hammer);
        access::setActive(gm->FireButton, !hammer);
        if (!hammer) {
            player::holdWeaponSlot(gm->player, selectedWeapons - 1);
            player::setCrosshair(gm->player_Cam, true);
        }
    }
    if (selectedPlayer == 1) {
        access::show(nose);
        access::hide(ZanterMask);
    } else if (selectedPlayer == 4) {
        access::hide(nose);
        access::show(ZanterMask);
    }

    // ChangeDriveInput flips the flag, so it is first forced to true to come out false. Without
    // that, the static value left by the last level would decide which controls show.
    isSteering = true;
    ChangeDriveInput();  // every level starts with the button variant
    startSequence(StartingShashka(), "StartingShashka");
    events::sendEvent(events::LevelProgression, events::Started, events::levelValue(Levelno));
}

// Flips the style and shows one of the two control sets while hiding the other. The steering wheel
// hook installed in Awake reads the same flag, so the vehicle input needs no further call.
void UIController::ChangeDriveInput() {
    isSteering = !isSteering;
    access::setActive(steerUI_Car, isSteering);
    access::setActive(buttonUI_Car, !isSteering);
}

// Two seconds in, the cover is toggled and the level opens in one of two ways, chosen by
// Iscutscene.
Sequence UIController::StartingShashka() {
    co_await wait(2.0f);
    access::toggleTween(FadePanel);
    if (Iscutscene) {
        access::toggleTween(Tutorial_Intro_Panel);
    } else {
        // The follow camera goes off before the cutscene object comes on, so the two do not film
        // together.
        if (gm) access::hide(gm->player_Cam);
        access::show(Cutscene);
    }
}

// --- hints ------------------------------------------------------------------------------

void UIController::tutorialHint() {
    // A stored 1 means the hints have been seen. Then the whole overlay, the parent of the first
    // hint, is hidden and the controls show at once; otherwise startHints shows them at its end.
    if (keys::read(keys::TutorialHint) != 1) {
        startSequence(startHints(), "startHints");
        return;
    }
    if (specialoffer) access::hide(specialoffer->parent());
    access::show(Controllers);
}

// Shows five hints one after another, 1.5 s each, so the controls arrive after 7.5 s. Each step
// swaps the old hint for the next with no wait between.
Sequence UIController::startHints() {
    // Written first: leaving during the hints still counts them as seen.
    keys::write(keys::TutorialHint, 1);
    access::show(specialoffer);
    co_await wait(1.5f);
    access::hide(specialoffer);
    access::show(crouch);
    co_await wait(1.5f);
    access::show(walk);
    access::hide(crouch);
    co_await wait(1.5f);
    access::show(switchButton);
    access::hide(walk);
    co_await wait(1.5f);
    access::hide(switchButton);
    access::show(movement);
    co_await wait(1.5f);
    access::hide(movement);
    access::show(Controllers);
    // The overlay stays active (its children may still be shown); only its image goes.
    if (specialoffer) access::setComponentEnabled(specialoffer->parent(), "Image", false);
    access::show(dragcamera);
}

// --- health ---------------------------------------------------------------------------

void UIController::SetHealth(float fraction) {
    // NaN would pass through std::clamp, since its comparisons are all false, so a non-finite
    // fraction is turned into 0 first; infinity therefore empties the bar too. 1.2 fills it and
    // -0.1 empties it.
    access::setField(healthFill, "fillAmount", std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f));
}

void UIController::DamageFlash() {
    // The old fade must stop first, or its hide would cut the new flash short: with hits at 0 s
    // and 0.2 s the flash lasts until 0.45 s instead of ending at 0.25 s. The name given here must
    // match the one passed to startSequence.
    stopSequence("damageFlashFade");
    startSequence(damageFlashFade(), "damageFlashFade");
}

Sequence UIController::damageFlashFade() {
    access::show(damageFlash);
    // Real time, so that a pause right after a hit does not leave the flash on the screen.
    co_await waitRealtime(0.25f);
    access::hide(damageFlash);
}

// --- bomb, gun and cross-promotion buttons ----------------------------------------------

void UIController::Btn_Bomb_Down() {
    access::show(progressBar);
    BombButton::isTriggered = true;
    if (gm) access::setAnimBool(gm->player, "Isbomb", true);
}

void UIController::Btn_Bomb_Up() {
    BombButton::isTriggered = false;
    if (gm) access::setAnimBool(gm->player, "Isbomb", false);
}

// Finds the gun by the name of its component type and calls it by method name, so no weapon header
// is needed; with no active gun nothing happens.
void UIController::fireLookAt() {
    // currentWeapons may hold every gun of both bodies: the one in the player's hand looks.
    if (Component* gun = access::activeOfType(currentWeapons, "PlayerWeaponScript")) gun->call("OnFireLookAt");
}

namespace {
// The store pages of the maker's other games are settings ("links.otherGame1", "...2").
void openStorePage(const char* setting) {
    const std::string url = settingText(setting, "");
    if (url.empty()) {
        logWarn("cross-promotion: no \"", setting, "\" in the settings");
        return;
    }
    // Reached only with a non-empty link; otherwise the button does nothing beyond the warning,
    // which names the setting to fill in.
    device::openUrl(url);
}
}  // namespace

void UIController::bannerads() { openStorePage("links.otherGame1"); }
void UIController::bannerNEWads() { openStorePage("links.otherGame2"); }

}  // namespace zn
