/*
 * Counts what the level's actors report and ends the level when the counters satisfy its
 * condition. A report raises its counter, rewrites the HUD label and leads to CheckObjectives, at
 * once or after a wait; a met condition starts the LevelComplete sequence, which the ended flag
 * lets through only once. Failure takes a separate sequence that consults no counter. The weapon
 * buttons step weaponState and bring the on-screen controls, the hammers and the held slot into
 * line with it. Labels and end screens go through uicontroller, and without one the counting still
 * works.
 */
#include "game/level/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/level/LookAt.h"
#include "game/level/PlayerLink.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"
#include "game/level/UIController.h"

namespace zn {

GameManager* GameManager::instance = nullptr;

void GameManager::describe(Type<GameManager>& t) {
    t.field("weaponState", &GameManager::weaponState)
        .field("punchbutton", &GameManager::punchbutton)
        .required("shown and hidden by the weapon mode")
        .field("MeleeButton1", &GameManager::MeleeButton1)
        .required("shown and hidden by the weapon mode")
        .field("MeleeWeaponMesh", &GameManager::MeleeWeaponMesh)
        .required("the hammer of the male body")
        .field("FireButton", &GameManager::FireButton)
        .required("shown and hidden by the weapon mode")
        .field("Female_Hammer", &GameManager::Female_Hammer)
        .required("the hammer of the female body")
        .field("minimapCam", &GameManager::minimapCam)
        .required("hidden while paused and at level end")
        .field("player", &GameManager::player)
        .field("player_Cam", &GameManager::player_Cam)
        .required("the third-person camera with the crosshair")
        .field("car_Cam", &GameManager::car_Cam)
        .field("uicontroller", &GameManager::uicontroller)
        .field("levelEnemies", &GameManager::levelEnemies)
        .field("enemiesDefeated", &GameManager::enemiesDefeated)
        .field("levelCars", &GameManager::levelCars)
        .field("carsDestroyed", &GameManager::carsDestroyed)
        .field("cashRequired", &GameManager::cashRequired)
        .field("cashEarned", &GameManager::cashEarned)
        .field("levelCompleteCondition", &GameManager::levelCompleteCondition)
        .field("arrow", &GameManager::arrow)
        .field("arrow2D", &GameManager::arrow2D)
        .field("directional_Light", &GameManager::directional_Light)
        .field("graphicsQuality", &GameManager::graphicsQuality)
        .field("rain", &GameManager::rain)
        .field("lightningFlashes", &GameManager::lightningFlashes)
        .field("ended", &GameManager::ended)
        .op("EnemyKilled", &GameManager::EnemyKilled)
        .op("IncreEnemies", &GameManager::IncreEnemies)
        .op("CarDestroyed", &GameManager::CarDestroyed)
        .op("AddCash", &GameManager::AddCash)
        .op("CheckObjectives", &GameManager::CheckObjectives)
        .op("CallLevelComplete", &GameManager::CallLevelComplete)
        .op("LevelComplete_Direct", &GameManager::LevelComplete_Direct)
        .op("CallLevelFailed", &GameManager::CallLevelFailed)
        .op("OnCharacterDead", &GameManager::OnCharacterDead)
        .op("LevelComplete", &GameManager::LevelComplete)
        .op("LevelFailed", &GameManager::LevelFailed)
        .op("UpdateArrows", &GameManager::UpdateArrows)
        .op("LockPlayerMovement", &GameManager::LockPlayerMovement)
        .op("waitforRotation", &GameManager::waitforRotation)
        .op("WeaponSelected", &GameManager::WeaponSelected)
        .op("gunSelected", &GameManager::gunSelected)
        .op("hammerhit", &GameManager::hammerhit)
        .op("PunchSelected", &GameManager::PunchSelected)
        .op("PlayerRunning", &GameManager::PlayerRunning)
        .op("crouch", &GameManager::crouch)
        .op("Gun_reload", &GameManager::Gun_reload)
        .op("Zoom_scope", &GameManager::Zoom_scope)
        .op("Thunder", &GameManager::Thunder)
        .op("waitforEnemykilled", &GameManager::waitforEnemykilled);
}
ZN_COMPONENT(GameManager)

void GameManager::Awake() { instance = this; }

void GameManager::OnDestroy() {
    // Clears the pointer only while it still names this object: if another manager's Awake has
    // already replaced it, destroying the old one must not wipe the new one.
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    // A controller already assigned to the field wins; the shared instance is only the fallback,
    // and it may be null too, hence the checks before each use.
    if (!uicontroller) uicontroller = UIController::instance;
    // The previous scene's objects went with its unload; nothing else is cached to release.
    if (uicontroller) {
        UIController::setLabel(uicontroller->people_text_UI, enemyLabel());
        if (uicontroller->cars_text_UI) UIController::setLabel(uicontroller->cars_text_UI, carLabel());
        UIController::setLabel(uicontroller->cash_text_UI, openingCashLabel());
    }
    // Started once here, because the sequence loops by itself and a second start would double the
    // flashes.
    if (rain) startSequence(Thunder(), "Thunder");

    graphicsQuality = keys::read(keys::Graphics);
    // Shadows, glow and anti-aliasing follow the quality the menu stored.
    setGraphicsQuality(graphicsQuality);
    // Quality 1 gives the sun soft shadows and 0 turns them off; any other stored value leaves the
    // light's own shadow mode as it was.
    if (directional_Light) {
        if (Light* sun = directional_Light->getComponent<Light>()) {
            if (graphicsQuality == 1) sun->shadows = ShadowMode::Soft;
            else if (graphicsQuality == 0) sun->shadows = ShadowMode::None;
        } else {
            logWarn("GameManager: directional_Light ", directional_Light->name, " has no Light");
        }
    }
}

// --- labels -----------------------------------------------------------------------------

std::string GameManager::enemyLabel() const {
    return std::to_string(enemiesDefeated) + " / " + std::to_string(levelEnemies);
}

std::string GameManager::carLabel() const {
    return std::to_string(carsDestroyed) + " / " + std::to_string(levelCars);
}

std::string GameManager::cashLabel() const {
    return access::formatNumber(cashEarned) + "/" + access::formatNumber(cashRequired) + "$";
}

// Scenes with an open cash counter show only the amount earned, since there is no target to show
// beside it. With 0 earned and 500 required, the other scenes open with "0 / 500", spaced and
// without the dollar sign that cashLabel adds after the first pickup.
std::string GameManager::openingCashLabel() const {
    const Scene* s = scene();
    if (s && scenemap::hasOpenCashCounter(s->buildIndex())) return access::formatNumber(cashEarned) + " $ ";
    return access::formatNumber(cashEarned) + " / " + access::formatNumber(cashRequired);
}

// A requirement of 0 does not by itself switch the counter off: the scenes listed as having an
// open cash counter still use it. Without a scene only the requirement decides.
bool GameManager::countsCash() const {
    const Scene* s = scene();
    return cashRequired > 0 || (s && scenemap::hasOpenCashCounter(s->buildIndex()));
}

// --- reports ----------------------------------------------------------------------------

void GameManager::EnemyKilled() {
    ++enemiesDefeated;
    if (uicontroller) UIController::setLabel(uicontroller->people_text_UI, enemyLabel());
    CheckObjectives();
}

// The counter and label change at once and only the test waits. It reads the counters as they
// stand 2 s later, so reports that arrive in between are included in its result.
void GameManager::IncreEnemies() {
    ++enemiesDefeated;
    if (uicontroller) UIController::setLabel(uicontroller->people_text_UI, enemyLabel());
    startSequence(waitforEnemykilled(), "waitforEnemykilled");
}

void GameManager::CarDestroyed() {
    ++carsDestroyed;
    if (uicontroller && uicontroller->cars_text_UI) UIController::setLabel(uicontroller->cars_text_UI, carLabel());
    CheckObjectives();
}

void GameManager::AddCash(float amount) {
    cashEarned += amount;
    if (uicontroller) UIController::setLabel(uicontroller->cash_text_UI, cashLabel());
    CheckObjectives();
}

Sequence GameManager::waitforEnemykilled() {
    co_await wait(2.0f);
    CheckObjectives();
}

// --- completion -------------------------------------------------------------------------

bool GameManager::objectivesMet() const {
    // Exact equality on purpose: cash that overshoots the requirement never completes.
    const bool enemies = enemiesDefeated == levelEnemies;
    // A kind with no target matches from the start, as 0 == 0. Under All, a level without cars
    // therefore depends on its enemies and cash alone.
    const bool cars = carsDestroyed == levelCars;
    const bool cash = cashEarned == cashRequired;
    switch (levelCompleteCondition) {
        case LevelCompleteCondition::EnemiesKilled: return enemies;
        case LevelCompleteCondition::CarsDestroyed: return cars;
        case LevelCompleteCondition::CashCollected: return cash;
        case LevelCompleteCondition::EnemiesAndCash: return enemies && cash;
        case LevelCompleteCondition::EnemiesAndCars: return enemies && cars;
        case LevelCompleteCondition::All: return enemies && cars && cash;
        // Counters can never finish such a level; it ends only through a direct call to
        // CallLevelComplete or LevelComplete_Direct.
        case LevelCompleteCondition::None: return false;
    }
    // Reached only when the field holds a number outside the enumerators; such a condition is
    // never met.
    return false;
}

void GameManager::CheckObjectives() {
    // The 2 s run from the report that met the condition. After IncreEnemies they add to its own
    // wait, so the end screen comes about 4 s after the kill.
    if (objectivesMet()) CallLevelComplete(2.0f);
}

void GameManager::CallLevelComplete(float delay) { startSequence(LevelComplete(delay), "LevelComplete"); }
void GameManager::LevelComplete_Direct(float delay) { CallLevelComplete(delay); }
void GameManager::CallLevelFailed(float delay) { startSequence(LevelFailed(delay), "LevelFailed"); }
// Uses a delay of only 0.01 s, so the failure screen follows a death almost immediately.
void GameManager::OnCharacterDead() { CallLevelFailed(0.01f); }

Sequence GameManager::LevelComplete(float delay) {
    // Further reports can meet the condition again while the first sequence is still waiting. The
    // flag is set before the wait, so those later sequences stop here and the end screen is not
    // opened twice.
    if (ended) co_return;
    ended = true;
    // Zoom ends right away, while the movement lock waits for the delay to pass, so the two do not
    // happen together.
    player::endZoom(player);
    co_await wait(delay);
    LockPlayerMovement(true);
    if (uicontroller) {
        // The vehicle controls are hidden separately, before the controller is told to show the
        // level's end.
        access::hide(uicontroller->vehicleControls);
        uicontroller->LevelComplete();
    }
}

Sequence GameManager::LevelFailed(float delay) {
    co_await wait(delay);
    if (uicontroller) {
        access::hide(uicontroller->vehicleControls);
        uicontroller->LevelFailed();
    }
}

// --- lightning --------------------------------------------------------------------------

Sequence GameManager::Thunder() {
    const Color white = Color::rgb(1, 1, 1), grey = Color::rgb(0.5f, 0.5f, 0.5f);
    // One loop rather than a restart per cycle: the same flashes for the whole level.
    for (;;) {
        // Real time keeps the storm going while game time is stopped, for example during a pause
        // that sets the time scale to 0.
        co_await waitRealtime(float(random().range(5, 9)));
        ++lightningFlashes;
        logInfo("lightning at ", time().unscaledTime, " s");
        // One counted flash is two white pulses of 0.1 s with 0.1 s of grey between them. The last
        // step leaves the ambient light grey until the next flash, so the colour set before the
        // first one does not come back.
        renderSettings().ambientLight = white;
        co_await waitRealtime(0.1f);
        renderSettings().ambientLight = grey;
        co_await waitRealtime(0.1f);
        renderSettings().ambientLight = white;
        co_await waitRealtime(0.1f);
        renderSettings().ambientLight = grey;
    }
}

// --- arrows and scripted moments --------------------------------------------------------

void GameManager::UpdateArrows() {
    // An arrow that is not in use keeps its place in its target list. ObjectiveArrow starts with
    // useArrow off and LookAt2D turns it on in its constructor, so by default only the flat arrow
    // advances.
    if (arrow && arrow->useArrow) arrow->IncrementTarget();
    if (arrow2D && arrow2D->useArrow) arrow2D->IncrementTarget();
}

void GameManager::LockPlayerMovement(bool iSvalue) {
    player::setFlag(player, "lockmovement", iSvalue);
    player::setFlag(player, "canGetXY", iSvalue);
}

// Only releases the lock, after 3 s of game time; whoever starts this must have locked the
// movement beforehand.
Sequence GameManager::waitforRotation() {
    co_await wait(3.0f);
    LockPlayerMovement(false);
}

// --- weapon-mode buttons ----------------------------------------------------------------

namespace {

// Which weapon controls a mode shows; "melee" covers the hammer button and both hammers.
struct WeaponLook {
    bool crosshair, punch, melee, fire;
};

// Sets every weapon control on each call, shown or hidden, so nothing from the previous mode stays
// visible. A new mode needs just one more WeaponLook.
void showWeaponLook(GameManager& gm, WeaponLook look) {
    player::setCrosshair(gm.player_Cam, look.crosshair);
    access::setActive(gm.punchbutton, look.punch);
    access::setActive(gm.MeleeButton1, look.melee);
    access::setActive(gm.MeleeWeaponMesh, look.melee);
    access::setActive(gm.Female_Hammer, look.melee);
    access::setActive(gm.FireButton, look.fire);
}

}  // namespace

// Each press moves one step round the cycle None, Melee, Gun and back to None. The state is stored
// first, then the controls and the held slot follow it. Zoom is ended on entering Melee and None,
// the two modes without a crosshair.
void GameManager::WeaponSelected() {
    const int selected = uicontroller ? uicontroller->selectedWeapons : 1;
    auto apply = [this](WeaponLook look) { showWeaponLook(*this, look); };
    const int next = int(weaponState) + 1;
    switch (weaponState) {
        case WeaponState::None:  // -> Melee
            weaponState = WeaponState::Melee;
            player::holdWeaponSlot(player, player::kNoGunSlot);
            apply({false, false, true, false});
            player::endZoom(player);
            return;
        case WeaponState::Melee:  // -> Gun
            weaponState = WeaponState::Gun;
            apply({true, false, false, true});
            // Weapon numbers start at 1 and slots at 0, so selected weapon 3 is held as slot 2.
            player::holdWeaponSlot(player, selected - 1);
            return;
        case WeaponState::Gun:  // -> None
            weaponState = WeaponState::None;
            apply({false, true, false, false});
            player::holdWeaponSlot(player, player::kBareHandsSlot);
            player::endZoom(player);
            return;
    }
    weaponState = WeaponState(next);  // a state set out of range only counts on
}

// Unlike WeaponSelected, this switches between bare hands and the selected weapon without a step
// in between. Melee here only means armed: weapon 1 brings out the hammer and its button, while 2
// to 8 bring the crosshair, the fire button and slots 1 to 7.
void GameManager::gunSelected() {
    const int selected = uicontroller ? uicontroller->selectedWeapons : 1;
    auto apply = [this](WeaponLook look) { showWeaponLook(*this, look); };
    if (weaponState == WeaponState::None) {
        weaponState = WeaponState::Melee;  // "armed with the selected weapon", hammer or gun
        if (selected == 1) {
            player::holdWeaponSlot(player, player::kNoGunSlot);
            apply({false, false, true, false});
            player::endZoom(player);
        } else if (selected >= 2 && selected <= 8) {
            apply({true, false, false, true});
            player::holdWeaponSlot(player, selected - 1);
        }
    } else if (weaponState == WeaponState::Melee) {
        weaponState = WeaponState::None;
        apply({false, true, false, false});
        player::holdWeaponSlot(player, player::kBareHandsSlot);
        player::endZoom(player);
    } else {
        weaponState = WeaponState(int(weaponState) + 1);
    }
}

void GameManager::hammerhit(int value) {
    // The number picks the animator flag, so 2 sets "Melee2"; values outside 1 to 3 are ignored.
    if (value >= 1 && value <= 3) access::setAnimBool(player, "Melee" + std::to_string(value), true);
}

void GameManager::PunchSelected() { player::holdWeaponSlot(player, player::kBareHandsSlot); }
// Running, crouching and zoom flip with each press, so a button wired to them must call once per
// press. Reload differs: it only ever raises its flag, and pressing again changes nothing.
void GameManager::PlayerRunning() { player::toggleFlag(player, "isRunning"); }
void GameManager::crouch() { player::toggleFlag(player, "wantsToCrouch"); }
void GameManager::Gun_reload() { player::setFlag(player, "wantsToReload", true); }
void GameManager::Zoom_scope() { player::toggleFlag(player, "ZoomInput"); }

}  // namespace zn
