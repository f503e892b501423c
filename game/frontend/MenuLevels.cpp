// The level screen: the pager over the ten level cards, choosing a level and launching it
// behind the fade, and the rewarded videos that open levels 9 and 10.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/AdNetwork.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Image.h"
#include "game/frontend/MainMenuController.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"
#include "game/services/AdsManager.h"

namespace zn {
namespace {

// The strip slides out to one side and comes back from the other at this height.
constexpr float kStripY = -43.5f;
// Paging right leaves at 325.14 and re-enters from -247.16; paging left uses the same two x
// positions the other way round.
constexpr float kStripOutRight = 325.14f, kStripOutLeft = -247.16f;
// Levels 9 and 10 also need a watched video.
constexpr int kLevelNine = 9, kLevelTen = 10;

}  // namespace

// --- choosing -----------------------------------------------------------------------------

void MainMenuController::LoadLevel(int levelno) {
    // The bound on allLevels also protects the card lookup at the end of this method, which
    // indexes by levelno - 1. A refused level leaves the earlier choice and its sprites untouched.
    if (levelno < 1 || levelno > LevelsUnlocked || levelno > int(allLevels.size())) {
        logWarn("menu: level ", levelno, " cannot be chosen (", LevelsUnlocked, " unlocked)");
        return;
    }
    MenuCarried::currentLevel = levelno;
    setInteractable(selectionlevelbutton, true);
    access::setComponentEnabled(selectionlevelbutton, "ScaleTween", true);
    // Every card goes back to its plain sprite first, so the previously chosen card loses its
    // selected look before the new one gets it. Level 3 then takes levelselectImg[2].
    for (size_t i = 0; i < levelImg.size() && i < allLevels.size(); ++i)
        if (auto* img = allLevels[i] ? allLevels[i]->getComponent<UiImage>() : nullptr) img->sprite = levelImg[i];
    if (size_t(levelno - 1) < levelselectImg.size())
        if (auto* img = allLevels[size_t(levelno - 1)]->getComponent<UiImage>()) img->sprite = levelselectImg[size_t(levelno - 1)];
}

void MainMenuController::levelSelect() {
    const int level = MenuCarried::currentLevel;
    // Checked again here because currentLevel is shared state that LoadLevel is not alone in
    // writing: the rewarded sequences set it too.
    if (level < 1 || level > LevelsUnlocked) {
        logWarn("menu: play pressed with no unlocked level chosen (", level, ")");
        return;
    }
    // Tested before launching, so a level without a scene gets its popup with no laugh or fade.
    if (!levelSceneExists(scenemap::levelScene(level))) return;
    launch(LoadingLevel(level), "LoadingLevel");
}

// --- launching ----------------------------------------------------------------------------

bool MainMenuController::launch(Sequence seq, const char* name) {
    // One launch at a time: a second tap in the same frame or during the wait loads nothing more.
    if (busy()) return false;
    // Keeping the handle lets LoadRewardedLevel and LoadRewarded see that a launch is still
    // running.
    launch_ = startSequence(std::move(seq), name);
    return true;
}

// Besides answering, a false result has already filled and opened the missing-level popup, so
// callers just return.
bool MainMenuController::levelSceneExists(int buildIndex) {
    if (scenes().hasScene(buildIndex)) return true;
    const int level = scenemap::levelOf(buildIndex);
    logWarn("menu: level ", level, " (build index ", buildIndex, ") is not in this build");
    access::setText(missingLevelText, "Level " + std::to_string(level) + " is not in this build yet.\nPlay another level!");
    access::show(missingLevelPopup);
    return false;
}

void MainMenuController::CloseMissingLevel() {
    click();
    access::hide(missingLevelPopup);
}

// Takes 3 s from the laugh to the load: 1 s between the two fade toggles, then 2 s with the
// loading art up. The ad is requested only after loadScene has been called. The video-locked
// levels pass false for gameplayAd, so they ask for no interstitial here.
Sequence MainMenuController::coverAndLoad(int buildIndex, bool gameplayAd) {
    playLaugh();
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::toggleTween(FadePanel);
    access::show(loading);
    co_await wait(2);
    scenes().loadScene(buildIndex);
    if (gameplayAd) interstitial(int(AdPlacement::Gameplay));
}

Sequence MainMenuController::LoadingLevel(int levelno) { return coverAndLoad(scenemap::levelScene(levelno), true); }

// --- the pager ----------------------------------------------------------------------------

void MainMenuController::RightButton() {
    // Both arrows share pager_, so neither direction can start while the other is sliding.
    // Overlapping runs would both change leveselection_value and move the same strip.
    if (isSequenceRunning(pager_)) return;
    click();
    pager_ = startSequence(LevelSelection_RIGHT(), "LevelSelection_RIGHT");
}

void MainMenuController::leftButton() {
    if (isSequenceRunning(pager_)) return;
    click();
    pager_ = startSequence(LevelSelection_left(), "LevelSelection_left");
}

// Cards are swapped between the outgoing and the incoming slide. From card 1 the value becomes 2,
// the left arrow appears and allLevels[1] is shown 0.4 s after the start. On the last card the
// value stays put and the same card slides back in.
Sequence MainMenuController::LevelSelection_RIGHT() {
    slide(levelsGameobject, {0, kStripY, 0}, {kStripOutRight, kStripY, 0});
    co_await wait(0.25f);
    for (Object* card : allLevels) access::hide(card);
    if (leveselection_value <= scenemap::kLevelCount - 1) ++leveselection_value;
    if (leveselection_value >= 2) access::show(leftbtn);
    if (leveselection_value == scenemap::kLevelCount) access::hide(rightbtn);
    co_await wait(0.15f);
    if (size_t(leveselection_value - 1) < allLevels.size()) access::show(allLevels[size_t(leveselection_value - 1)]);
    slide(levelsGameobject, {kStripOutLeft, kStripY, 0}, {0, kStripY, 0});
}

// Mirror of LevelSelection_RIGHT with the two waits exchanged, so a page turn also takes 0.4 s
// before the new card enters. Going from card 2 to 1 hides the left arrow.
Sequence MainMenuController::LevelSelection_left() {
    slide(levelsGameobject, {0, kStripY, 0}, {kStripOutLeft, kStripY, 0});
    co_await wait(0.15f);
    for (Object* card : allLevels) access::hide(card);
    if (leveselection_value > 1) --leveselection_value;
    if (leveselection_value == 1) access::hide(leftbtn);
    if (leveselection_value <= scenemap::kLevelCount - 1) access::show(rightbtn);
    co_await wait(0.25f);
    if (size_t(leveselection_value - 1) < allLevels.size()) access::show(allLevels[size_t(leveselection_value - 1)]);
    slide(levelsGameobject, {kStripOutRight, kStripY, 0}, {0, kStripY, 0});
}

// --- levels 9 and 10: a watched video opens them -------------------------------------------

namespace {
// The two video-locked levels: the build index their button passes, and the key that
// records the watched video.
struct VideoLock {
    // A level number, not a build index: rewardedTargetFits converts it with scenemap::levelScene
    // before comparing.
    int level;
    const keys::IntKey& key;
};
// The key names differ by two letters: RewardVideo belongs to level 9 and RewardedVideo to level
// 10. Swapping them would open the wrong level for players with stored progress.
const VideoLock kLevel9Lock{kLevelNine, keys::RewardVideo};
const VideoLock kLevel10Lock{kLevelTen, keys::RewardedVideo};
}  // namespace

void MainMenuController::LoadRewardedLevel(int levelno) {
    if (!isSequenceRunning(launch_)) launch(LoadingRewardedLevel(levelno), "LoadingRewardedLevel");
}

void MainMenuController::LoadRewarded(int levelno) {
    if (!isSequenceRunning(launch_)) launch(LoadingRewarded(levelno), "LoadingRewarded");
}

namespace {
// The build index a rewarded button passes must be its own level's scene; anything else
// (a damaged scene binding) would open another level than the one on the card.
bool rewardedTargetFits(int buildIndex, const VideoLock& lock, int unlocked) {
    if (buildIndex != scenemap::levelScene(lock.level)) {
        logWarn("menu: the level ", lock.level, " button passes build index ", buildIndex, "; expected ",
                scenemap::levelScene(lock.level));
        return false;
    }
    // A watched video does not replace normal progress; the level must also lie within the
    // unlocked range.
    if (lock.level > unlocked) {
        logWarn("menu: level ", lock.level, " is not unlocked yet (", unlocked, " unlocked)");
        return false;
    }
    return true;
}
}  // namespace

// Here levelno is a build index, as the check against levelScene shows. With the video already
// recorded, the scene loads behind the cover. Otherwise the offer panel opens and the sequence
// ends without loading; accepting the offer leads to GiveReward, which records the unlock but does
// not start the level either.
Sequence MainMenuController::LoadingRewardedLevel(int levelno) {
    if (!rewardedTargetFits(levelno, kLevel9Lock, LevelsUnlocked)) co_return;
    MenuCarried::currentLevel = kLevel9Lock.level;
    if (keys::readClamped(kLevel9Lock.key) != 0) {
        if (!levelSceneExists(levelno)) co_return;
        // Awaiting the cover inside this sequence keeps launch_ running until the load is
        // requested, so further taps on the rewarded buttons are ignored meanwhile.
        co_await coverAndLoad(levelno, false);
        co_return;
    }
    co_await wait(0.15f);
    // Remembers whose offer is open, because the reward arrives later without saying which level
    // it was for.
    videoLevel_ = kLevel9Lock.level;
    access::show(RewardedVideo);
}

// The level 10 counterpart of LoadingRewardedLevel, with the same build index argument and the
// same two outcomes, but its own lock and key.
Sequence MainMenuController::LoadingRewarded(int levelno) {
    if (!rewardedTargetFits(levelno, kLevel10Lock, LevelsUnlocked)) co_return;
    MenuCarried::currentLevel = kLevel10Lock.level;
    if (keys::readClamped(kLevel10Lock.key) != 0) {
        if (!levelSceneExists(levelno)) co_return;
        co_await coverAndLoad(levelno, false);
        co_return;
    }
    co_await wait(0.15f);
    videoLevel_ = kLevel10Lock.level;
    access::show(RewardedVideo);
}

void MainMenuController::ShowRewardedAd() {
    click();
    ShowRewardedVideo();
}

void MainMenuController::ShowRewardedVideo() {
    ads::AdNetwork* network = ads::network();
    // All three conditions must hold before a video is requested. If one fails, the notice popup
    // replaces the offer panel, and nothing is unlocked.
    if (AdsManager::Instance && network && network->isRewardedVideoAvailable(int(AdPlacement::onReward))) {
        AdsManager::Instance->CallRewardedAd(this);
        return;
    }
    access::show(video_popup);
    access::hide(RewardedVideo);
}

void MainMenuController::RewardedVideoComplete() { RwardedComplete(); }

void MainMenuController::RwardedComplete() { startSequence(GiveReward(), "GiveReward"); }

Sequence MainMenuController::GiveReward() {
    // The video opens the level whose offer the player took; without one, the highest
    // unlocked level is the one whose video was owed.
    const int level = videoLevel_ ? videoLevel_ : LevelsUnlocked;
    // Cleared as soon as it is read, so one accepted offer can't decide a later reward. If no
    // offer was taken and the highest unlocked level is 7, neither branch below matches and only
    // the panel closes.
    videoLevel_ = 0;
    if (level == kLevelTen) {
        access::hide(level10close);
        access::show(level10open);
        keys::write(keys::RewardedVideo, 1);
    } else if (level == kLevelNine) {
        access::hide(level9close);
        access::show(level9open);
        keys::write(keys::RewardVideo, 1);
    }
    access::hide(RewardedVideo);
    co_await wait(0.15f);
}

void MainMenuController::CloseRewardedVideo() {
    click();
    // Declining forgets the offer, so a later reward is not credited to this level by way of
    // videoLevel_.
    videoLevel_ = 0;
    access::hide(RewardedVideo);
}

void MainMenuController::CloseVideoPopup() {
    click();
    access::hide(video_popup);
}

// Rebuilds the lock art from the stored keys, showing exactly one of each open and closed pair.
// GiveReward makes the same switch directly when a video is completed.
void MainMenuController::showVideoLocks() {
    const bool nine = keys::readClamped(keys::RewardVideo) != 0, ten = keys::readClamped(keys::RewardedVideo) != 0;
    access::setActive(level9open, nine);
    access::setActive(level9close, !nine);
    access::setActive(level10open, ten);
    access::setActive(level10close, !ten);
}

// Puts the pager into the state a finished slide would leave, without animation: one card, and an
// arrow only where there is a card to go to. With value 1, card index 0 shows and the left arrow
// is hidden.
void MainMenuController::showPagerCard() {
    for (size_t i = 0; i < allLevels.size(); ++i) access::setActive(allLevels[i], int(i) == leveselection_value - 1);
    access::setActive(leftbtn, leveselection_value > 1);
    access::setActive(rightbtn, leveselection_value < scenemap::kLevelCount);
}

// --- the daily reward opens shortly after the menu -------------------------------------------

Sequence MainMenuController::DailyrewardedSystemDelay() {
    co_await wait(1.45f);
    access::show(dailyrewardSystem);
}

}  // namespace zn
