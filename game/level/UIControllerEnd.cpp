// The HUD's second half: pause and resume, level complete with the reward, level failed,
// and the ways out of a level.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/storage/Prefs.h"
#include "game/frontend/AudioManager.h"
#include "game/level/GameManager.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"
#include "game/level/UIController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"

namespace zn {
namespace {

void progression(const char* step, int levelno) {
    events::sendEvent(events::LevelProgression, step, events::levelValue(levelno));
}

// The car camera's audio listener is muted under a pause.
void setCarListener(bool on) {
    if (Object* cam = scenes().find("CarCamera")) access::setComponentEnabled(cam, "AudioListener", on);
}

int loadedIndex(const Component& c) { return c.scene() ? c.scene()->buildIndex() : scenes().activeIndex(); }

}  // namespace

void UIController::playButtonPress() {
    if (Component* source = access::ofType(&object(), "AudioSource")) source->call("PlayOneShot", {buttonPress});
}

// --- pause ------------------------------------------------------------------------------

void UIController::PauseGame() {
    access::hide(controls);
    time().timeScale = 0;
    if (gm) access::hide(gm->minimapCam);
    setCarListener(false);
    playButtonPress();
    access::show(PausePanel);
    progression(events::Pause, Levelno);
    if (AdsManager::Instance) {
        AdsManager::Instance->SHOW_BANNER(AdPlacement::OnPause);
        AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnPause);
    }
}

void UIController::OnApplicationPause(bool paused) {
    // Only a level in play: not already paused, not over, not behind a frozen briefing.
    const bool inPlay = controls && controls->activeInHierarchy() && time().timeScale > 0 &&
                        !(PausePanel && PausePanel->activeSelf()) &&
                        !(LevelCompletePanel && LevelCompletePanel->activeSelf()) &&
                        !(LevelFailedPanel && LevelFailedPanel->activeSelf());
    if (paused && inPlay) PauseGame();
}

void UIController::ResumeGame() {
    if (gm) access::show(gm->minimapCam);
    access::show(controls);
    time().timeScale = 1;
    setCarListener(true);
    playButtonPress();
    access::hide(PausePanel);
    progression(events::Resume, Levelno);
    if (AdsManager::Instance) AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
}

// --- level complete ---------------------------------------------------------------------

void UIController::LevelComplete() {
    access::hide(POI);
    access::hide(vehicleControls);
    access::hide(InGameUI);
    Object* player = gm ? gm->player : nullptr;
    if (gm) access::hide(gm->minimapCam);
    if (player) {
        access::show(player->child(1));
        access::setAnimBool(player, "IsUsingWeapon", false);
        access::setAnimBool(player, "Laugh", true);
        // The victory view: the camera under the player's first child.
        if (Object* first = player->child(0))
            if (Camera* cam = first->getComponentInChildren<Camera>(true)) cam->object().SetActive(true);
    }
    if (AudioManager::instance) AudioManager::instance->playLaugh(selectedPlayer);
    if (gm) access::hide(gm->player_Cam);
    startSequence(levelcompleteCall(), "levelcompleteCall");
}

Sequence UIController::levelcompleteCall() {
    co_await waitRealtime(2.0f);
    access::show(LevelCompletePanel);

    // Reward and unlock: the completed scene's index becomes the unlocked count when it is
    // the highest unlocked level or the one below it, and pays the level reward then.
    const int unlocked = prefs().GetInt(keys::LevelsUnlocked.name, keys::kLevelsUnlockedAtLevelComplete);
    const int index = loadedIndex(*this);
    if (unlocked <= index && index <= scenemap::kHighestRewardedIndex) {
        keys::write(keys::LevelsUnlocked, index);
        keys::write(keys::EarnedCoins, keys::addCoins(EarnedCoins, keys::kLevelCompleteReward));
        EarnedCoins = keys::read(keys::EarnedCoins);
        startSequence(CoinsIncreas(), "CoinsIncreas");
    }
    // Progress worth keeping: the last good copy of the store follows every completed level.
    prefs().saveBackup();
    progression(events::Complete, Levelno);
    if (AdsManager::Instance) {
        AdsManager::Instance->HIDE_BANNER();
        AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnSuccess);
    }
}

Sequence UIController::CoinsIncreas() {
    // Counts the label up 500, 505 ... 1000, one step per frame.
    for (double c = 500; c <= 1000; c += 5) {
        co_await waitRealtime(1e-16f);
        setLabel(coinsText, "COINS: " + access::formatNumber(c));
    }
}

Sequence UIController::LaughingPlayer() {
    while (islaugh) {
        if (gm) access::setAnimBool(gm->player, "Laugh", true);
        co_await waitRealtime(2.5f);
    }
}

// --- level failed -----------------------------------------------------------------------

void UIController::LevelFailed() {
    access::hide(POI);
    if (gm) access::hide(gm->minimapCam);
    access::hide(InGameUI);
    access::show(LevelFailedPanel);
    progression(events::Failed, Levelno);
    if (AdsManager::Instance) {
        AdsManager::Instance->SHOW_BANNER(AdPlacement::OnFailure);
        AdsManager::Instance->SHOW_INTERTITIAL(AdPlacement::OnFailure);
    }
}

// --- leaving the level ------------------------------------------------------------------

void UIController::LoadNextLevel() {
    playButtonPress();
    islaugh = false;
    if (AdsManager::Instance) AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
    if (AudioManager::instance) AudioManager::instance->stopLaughs();
    if (loadedIndex(*this) == scenemap::kLastLevel) startSequence(GameFinishLoading(), "GameFinishLoading");
    else startSequence(Loading(), "Loading");
}

Sequence UIController::fadeAndLoad(int buildIndex) {
    // Real time throughout, so the way out works even under a pause.
    access::setTweenTiming(FadePanel, true, 1.0f);
    access::toggleTween(FadePanel);
    co_await waitRealtime(1.0f);
    access::toggleTween(FadePanel);
    access::show(loading);
    progression(events::NextLevel, Levelno);
    co_await waitRealtime(4.0f);
    scenes().loadScene(buildIndex);
}

Sequence UIController::Loading() { return fadeAndLoad(loadedIndex(*this) + 1); }
Sequence UIController::GameFinishLoading() { return fadeAndLoad(scenemap::kMainMenu); }

void UIController::Restart() {
    playButtonPress();
    progression(events::Restart, Levelno);
    scenes().loadScene(loadedIndex(*this));
    if (AdsManager::Instance) AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
}

void UIController::GoToMainMenu() {
    progression(events::BackToMainMenu, Levelno);
    MenuCarried::IsDirectLS = false;
    playButtonPress();
    scenes().loadScene(scenemap::kMainMenu);
    if (AdsManager::Instance) AdsManager::Instance->SHOW_BANNER(AdPlacement::MainMenu);
}

}  // namespace zn
