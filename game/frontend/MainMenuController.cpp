// The menu's start-up, the moves between its four screens, the coin counters, the settings
// panel, the store and privacy links and quitting.
#include "game/frontend/MainMenuController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Settings.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Device.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/level/AudioSettings.h"
#include "game/level/PrefsKeys.h"
#include "game/level/SceneAccess.h"
#include "game/level/SceneMap.h"
#include "game/level/Soundscape.h"
#include "game/level/UIController.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsEvents.h"
#include "game/services/BackButton.h"

namespace zn {

// Set in Awake and again in Start, and null while no menu exists, so users such as DailyReward
// test it before each call.
MainMenuController* MainMenuController::_instance = nullptr;

// The operation names are more than labels: labelPrices() compares button actions with
// "BuyCharacter" and "BuyWeapon", so renaming either one here means changing the calls in Start as
// well.
void MainMenuController::describe(Type<MainMenuController>& t) {
    t.field("camera_Character", &MainMenuController::camera_Character)
        .field("popupCharacter", &MainMenuController::popupCharacter)
        .field("LevelsUnlocked", &MainMenuController::LevelsUnlocked)
        .field("levelImg", &MainMenuController::levelImg)
        .field("levelselectImg", &MainMenuController::levelselectImg)
        .field("selectionlevelbutton", &MainMenuController::selectionlevelbutton).required("the level screen's play button")
        .field("Scenes_objects", &MainMenuController::Scenes_objects)
        .field("Button_Sound", &MainMenuController::Button_Sound)
        .field("laughing_Audio", &MainMenuController::laughing_Audio)
        .field("MMItems", &MainMenuController::MMItems)
        .field("MMPanel", &MainMenuController::MMPanel).required("the main menu screen")
        .field("coinsMaintext", &MainMenuController::coinsMaintext)
        .field("coinsStoretext", &MainMenuController::coinsStoretext)
        .field("spritblack", &MainMenuController::spritblack)
        .field("value", &MainMenuController::value)
        .field("LSItems", &MainMenuController::LSItems)
        .field("LSPanel", &MainMenuController::LSPanel).required("the level screen")
        .field("FadePanel", &MainMenuController::FadePanel).required("every screen move fades through it")
        .field("levelsGameobject", &MainMenuController::levelsGameobject)
        .field("allLevels", &MainMenuController::allLevels)
        .field("loading", &MainMenuController::loading).required("the overlay that covers a screen move")
        .field("dailyrewardSystem", &MainMenuController::dailyrewardSystem)
        .field("SettingsPanel", &MainMenuController::SettingsPanel)
        .field("lowQ", &MainMenuController::lowQ)
        .field("highQ", &MainMenuController::highQ)
        .field("soundOn", &MainMenuController::soundOn)
        .field("soundOff", &MainMenuController::soundOff)
        .field("musicOn", &MainMenuController::musicOn)
        .field("musicOff", &MainMenuController::musicOff)
        .field("soundVolumeSlider", &MainMenuController::soundVolumeSlider)
        .field("musicVolumeSlider", &MainMenuController::musicVolumeSlider)
        .field("graphicsQuality", &MainMenuController::graphicsQuality)
        .field("leftbtn", &MainMenuController::leftbtn)
        .field("rightbtn", &MainMenuController::rightbtn)
        .field("leveselection_value", &MainMenuController::leveselection_value)
        .field("femaleZanter", &MainMenuController::femaleZanter).required("the model of character 6")
        .field("EarnedCoins", &MainMenuController::EarnedCoins)
        .field("strengthfillimg", &MainMenuController::strengthfillimg)
        .field("powerfillimg", &MainMenuController::powerfillimg)
        .field("StrengthValue", &MainMenuController::StrengthValue)
        .field("isLerpChar", &MainMenuController::isLerpChar)
        .field("powerValue", &MainMenuController::powerValue)
        .field("zanter", &MainMenuController::zanter).required("the male model of characters 1 to 5")
        .field("CSPanel", &MainMenuController::CSPanel).required("the character screen")
        .field("CSright", &MainMenuController::CSright)
        .field("CSleft", &MainMenuController::CSleft)
        .field("Character_BuyButton", &MainMenuController::Character_BuyButton)
        .field("CharSelected", &MainMenuController::CharSelected)
        .field("allCharacters", &MainMenuController::allCharacters)
        .field("nose", &MainMenuController::nose)
        .field("mask", &MainMenuController::mask)
        .field("GoButton", &MainMenuController::GoButton).required("the character screen's continue button")
        .field("earnedCoinsText", &MainMenuController::earnedCoinsText)
        .field("NotEnoughCoins", &MainMenuController::NotEnoughCoins).required("says a character costs more than the balance")
        .field("purchasePopup", &MainMenuController::purchasePopup).required("the character purchase confirmation")
        .field("buyChar", &MainMenuController::buyChar)
        .field("Weapons", &MainMenuController::Weapons).required("the weapon stand")
        .field("damagefillimg", &MainMenuController::damagefillimg)
        .field("Accuracyfillimg", &MainMenuController::Accuracyfillimg)
        .field("fireratefillimg", &MainMenuController::fireratefillimg)
        .field("Rangefillimg", &MainMenuController::Rangefillimg)
        .field("damage", &MainMenuController::damage)
        .field("Accuracy", &MainMenuController::Accuracy)
        .field("fireRate", &MainMenuController::fireRate)
        .field("Range", &MainMenuController::Range)
        .field("isLerpWeapon", &MainMenuController::isLerpWeapon)
        .field("WSPanel", &MainMenuController::WSPanel).required("the weapon screen")
        .field("WSright", &MainMenuController::WSright)
        .field("WSleft", &MainMenuController::WSleft)
        .field("Weapon_BuyButton", &MainMenuController::Weapon_BuyButton)
        .field("WeaponSelected", &MainMenuController::WeaponSelected)
        .field("allWeapon", &MainMenuController::allWeapon)
        .field("Weaponbutton", &MainMenuController::Weaponbutton).required("the weapon screen's continue button")
        .field("earnedCoinsWeaponText", &MainMenuController::earnedCoinsWeaponText)
        .field("WeaponNotEnoughCoins", &MainMenuController::WeaponNotEnoughCoins).required("says a weapon costs more than the balance")
        .field("purchaseWeaponPopup", &MainMenuController::purchaseWeaponPopup).required("the weapon purchase confirmation")
        .field("buyWeapon", &MainMenuController::buyWeapon)
        .field("RewardedVideo", &MainMenuController::RewardedVideo).required("the offer of a video for levels 9 and 10")
        .field("video_popup", &MainMenuController::video_popup).required("says no video is available")
        .field("level9open", &MainMenuController::level9open)
        .field("level9close", &MainMenuController::level9close)
        .field("level10open", &MainMenuController::level10open)
        .field("level10close", &MainMenuController::level10close)
        .field("lightObjects", &MainMenuController::lightObjects)
        .field("missingLevelPopup", &MainMenuController::missingLevelPopup).required("says a level is not in this build")
        .field("missingLevelText", &MainMenuController::missingLevelText)
        .field("levelLocks", &MainMenuController::levelLocks)
        .field("characterNames", &MainMenuController::characterNames)
        .field("weaponNames", &MainMenuController::weaponNames)
        .field("characterNameText", &MainMenuController::characterNameText)
        .field("weaponNameText", &MainMenuController::weaponNameText)
        .field("purchasePriceText", &MainMenuController::purchasePriceText)
        .field("purchaseWeaponPriceText", &MainMenuController::purchaseWeaponPriceText)
        // Navigation, coins, settings, links.
        .op("PlayButton", &MainMenuController::PlayButton)
        .op("SelectChar", &MainMenuController::SelectChar)
        .op("SelectWeap", &MainMenuController::SelectWeap)
        .op("BackToMM", &MainMenuController::BackToMM)
        .op("BackToCS", &MainMenuController::BackToCS)
        .op("BackToWS", &MainMenuController::BackToWS)
        .op("Settings", &MainMenuController::Settings)
        .op("LowQ", &MainMenuController::LowQ)
        .op("HighQ", &MainMenuController::HighQ)
        .op("SoundOn", &MainMenuController::SoundOn)
        .op("SoundOff", &MainMenuController::SoundOff)
        .op("MusicOn", &MainMenuController::MusicOn)
        .op("MusicOff", &MainMenuController::MusicOff)
        .op("SetSoundVolume", &MainMenuController::SetSoundVolume)
        .op("SetMusicVolume", &MainMenuController::SetMusicVolume)
        .op("Rate", &MainMenuController::Rate)
        .op("More", &MainMenuController::More)
        .op("CrossPromoIcon", &MainMenuController::CrossPromoIcon)
        .op("promoAd", &MainMenuController::promoAd)
        .op("PrivacyPolicy", &MainMenuController::PrivacyPolicy)
        .op("Quit", &MainMenuController::Quit)
        .op("CoinsUpdate", &MainMenuController::CoinsUpdate)
        .op("UpdateCoins", &MainMenuController::UpdateCoins)
        .op("SetResolution", &MainMenuController::SetResolution)
        .op("MMToCS", &MainMenuController::MMToCS)
        .op("CSToWS", &MainMenuController::CSToWS)
        .op("charaSelection", &MainMenuController::charaSelection)
        .op("WSToLS", &MainMenuController::WSToLS)
        .op("CSToMM", &MainMenuController::CSToMM)
        .op("WsToCS", &MainMenuController::WsToCS)
        .op("LSToWS", &MainMenuController::LSToWS)
        // Character screen.
        .op("NextCharacter", &MainMenuController::NextCharacter)
        .op("PreviousCharacter", &MainMenuController::PreviousCharacter)
        .op("DisplaySelectedCharacter", &MainMenuController::DisplaySelectedCharacter)
        .op("BuyCharacter", &MainMenuController::BuyCharacter)
        .op("buyCharSuccessful", &MainMenuController::buyCharSuccessful)
        .op("CharacterPopup", &MainMenuController::CharacterPopup)
        .op("waitforCharacterPopupOpen", &MainMenuController::waitforCharacterPopupOpen)
        .op("Newcharacteropen", &MainMenuController::Newcharacteropen)
        .op("tweenRestarting", &MainMenuController::tweenRestarting)
        .op("tweenPlayReserve", &MainMenuController::tweenPlayReserve)
        .op("CloseCharacterPopups", &MainMenuController::CloseCharacterPopups)
        .op("CloseNewCharacterPopup", &MainMenuController::CloseNewCharacterPopup)
        // Weapon screen.
        .op("Nextweapon", &MainMenuController::Nextweapon)
        .op("PreviousWeapon", &MainMenuController::PreviousWeapon)
        .op("DisplaySelectedWeapon", &MainMenuController::DisplaySelectedWeapon)
        .op("BuyWeapon", &MainMenuController::BuyWeapon)
        .op("buyWeaponSuccessful", &MainMenuController::buyWeaponSuccessful)
        .op("tweenWeaponRestarting", &MainMenuController::tweenWeaponRestarting)
        .op("tweenWeaponPlayReserve", &MainMenuController::tweenWeaponPlayReserve)
        .op("CloseWeaponPopups", &MainMenuController::CloseWeaponPopups)
        // Level screen and rewarded unlocks.
        .op("LoadLevel", &MainMenuController::LoadLevel)
        .op("levelSelect", &MainMenuController::levelSelect)
        .op("RightButton", &MainMenuController::RightButton)
        .op("leftButton", &MainMenuController::leftButton)
        .op("LoadRewardedLevel", &MainMenuController::LoadRewardedLevel)
        .op("LoadRewarded", &MainMenuController::LoadRewarded)
        .op("LoadingLevel", &MainMenuController::LoadingLevel)
        .op("LevelSelection_RIGHT", &MainMenuController::LevelSelection_RIGHT)
        .op("LevelSelection_left", &MainMenuController::LevelSelection_left)
        .op("LoadingRewardedLevel", &MainMenuController::LoadingRewardedLevel)
        .op("LoadingRewarded", &MainMenuController::LoadingRewarded)
        .op("DailyrewardedSystemDelay", &MainMenuController::DailyrewardedSystemDelay)
        .op("ShowRewardedAd", &MainMenuController::ShowRewardedAd)
        .op("ShowRewardedVideo", &MainMenuController::ShowRewardedVideo)
        .op("RewardedVideoComplete", &MainMenuController::RewardedVideoComplete)
        .op("RwardedComplete", &MainMenuController::RwardedComplete)
        .op("GiveReward", &MainMenuController::GiveReward)
        .op("CloseRewardedVideo", &MainMenuController::CloseRewardedVideo)
        .op("CloseVideoPopup", &MainMenuController::CloseVideoPopup)
        .op("CloseMissingLevel", &MainMenuController::CloseMissingLevel);
}
ZN_COMPONENT(MainMenuController)

namespace {

// The menu plays at 650 lines with the device's aspect.
constexpr int kMenuLines = 650;

}  // namespace

int MainMenuController::storedCoins() { return keys::readClamped(keys::EarnedCoins); }

int MainMenuController::storedLevelsUnlocked() {
    // 0 is a value level complete reads for "never written"; the menu always has level 1.
    const int v = keys::read(keys::LevelsUnlocked);
    // A stored 0 becomes 1 and a number past the last level becomes kLevelCount, so callers can
    // use the result as a count of at least one level.
    const int clamped = std::clamp(v, 1, scenemap::kLevelCount);
    if (v != clamped) keys::warnDamagedOnce(keys::LevelsUnlocked.name, std::to_string(v), std::to_string(clamped));
    return clamped;
}

void MainMenuController::Awake() { _instance = this; }

// Another menu may already have put itself into _instance; clearing without the check would wipe
// out that newer pointer.
void MainMenuController::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void MainMenuController::Start() {
    _instance = this;
    // The time scale is shared by the whole engine, so a freeze set elsewhere must not carry over
    // into the menu.
    time().timeScale = 1;
    SetResolution(kMenuLines);
    access::show(lightObjects);

    LevelsUnlocked = storedLevelsUnlocked();
    EarnedCoins = storedCoins();
    refreshCoinTexts();
    // The level pager opens on the highest unlocked level.
    leveselection_value = LevelsUnlocked;

    // The bars start full for the first character and weapon.
    fillBarsFull();

    startSequence(DailyrewardedSystemDelay(), "DailyrewardedSystemDelay");

    // Character 1 is exempt from the ownership check because its owned mark is only written at the
    // end of Start, so on a first run it is still missing. The correction below changes the field
    // and leaves the store as it is.
    CharSelected = keys::readClamped(keys::SelectedCharacter);
    // Only an owned character is ever stored as the one played; a store that names a locked
    // one is damaged and must not hand it out.
    if (!keys::readOwned(keys::characterKey(CharSelected)) && CharSelected != 1) {
        keys::warnDamagedOnce(keys::SelectedCharacter.name, std::to_string(CharSelected) + " (not owned)", "1");
        CharSelected = 1;
    }
    // The arrows end at both sides of the list: character 1 has no left arrow and the last
    // character no right one. In between, the left arrow is switched on here and the right one
    // stays as the scene has it.
    if (CharSelected >= 1) access::show(CSleft);
    if (CharSelected == 1) access::hide(CSleft);
    if (CharSelected == keys::kCharacterCount) access::hide(CSright);

    graphicsQuality = keys::readClamped(keys::Graphics);
    // The button of the setting in force is the one that cannot be pressed: quality 0 disables
    // lowQ and enables highQ, and any other value does the reverse. The sound and music pairs
    // below follow the same rule.
    setInteractable(lowQ, graphicsQuality != 0);
    setInteractable(highQ, graphicsQuality == 0);
    audiosettings::apply();
    const bool sound = keys::readClamped(keys::Sound) != 0;
    setInteractable(soundOff, sound);
    setInteractable(soundOn, !sound);
    const bool music = keys::readClamped(keys::Music) != 0;
    setInteractable(musicOff, music);
    setInteractable(musicOn, !music);
    // If setting a slider makes it report its value back, storeVolume() finds the same percent and
    // writes nothing.
    showVolume(soundVolumeSlider, keys::SoundVolume);
    showVolume(musicVolumeSlider, keys::MusicVolume);

    // A toggle flips the panel from whatever state it is in. Start flips it once, while the screen
    // moves below flip it two or four times and so leave it as they found it. A move with an odd
    // number of toggles would invert the fade for all later ones.
    access::toggleTween(FadePanel);
    if (!MenuCarried::IsDirectLS) animateItems(MMItems);

    // Index i stands for level i + 1. With 3 levels unlocked, buttons 0 to 2 are enabled and the
    // locks from index 3 on are shown. Buttons of locked levels are not touched, so they must
    // start out disabled in the scene.
    for (int i = 0; i < LevelsUnlocked && i < int(allLevels.size()); ++i) setInteractable(allLevels[size_t(i)], true);
    for (size_t i = 0; i < levelLocks.size(); ++i) access::setActive(levelLocks[i], int(i) >= LevelsUnlocked);
    showPagerCard();
    showVideoLocks();

    // The names must match the operations the buy buttons call, as these select the click action
    // whose argument is the price.
    labelPrices(Character_BuyButton, "BuyCharacter");
    labelPrices(Weapon_BuyButton, "BuyWeapon");

    // The first character and the first weapon are always owned.
    prefs().SetInt(keys::characterKey(1), keys::kOwned);
    prefs().SetInt(keys::weaponKey(1), keys::kOwned);
}

// Runs on game time and keeps counting after the bars are full; fill() clamps, so later frames
// just write the same amounts. Setting value back to 0 makes the bars fill from empty again.
void MainMenuController::Update() {
    value += time().deltaTime;
    fillBars(value);
}

namespace {
// A bar fills from empty to its value; `speed` 1.5 is full after 0.667 s.
void fill(Object* bar, const std::vector<float>& values, int number, float speed, float t) {
    // Numbers count from 1, as characters and weapons do. A number outside the list, or a bar that
    // is not there, leaves things as they are, so a short value list in the scene does no harm.
    if (!bar || number < 1 || number > int(values.size())) return;
    // The fill scales the target value itself: with value 0.8 and speed 1.5, half a second gives
    // 0.8 times 0.75, so 0.6. Clamping the time factor at 1 stops the bar at its value.
    if (auto* img = bar->getComponent<UiImage>()) img->fillAmount = values[size_t(number - 1)] * std::clamp(t * speed, 0.0f, 1.0f);
}
}  // namespace

// fillBars() skips a group whose flag is off, so both flags are raised for one call and then put
// back. A time of 1 is enough because the slowest speed in use is 1.0.
void MainMenuController::fillBarsFull() {
    const bool character = isLerpChar, weapon = isLerpWeapon;
    isLerpChar = isLerpWeapon = true;
    fillBars(1.0f);
    isLerpChar = character;
    isLerpWeapon = weapon;
}

// Different speeds make the bars of a group finish one after another: at 1.5 after about 0.67 s,
// at 1.35 after 0.74 s, at 1.2 after 0.83 s and at 1.0 after a full second. fillBarsFull() relies
// on no speed being below 1.0.
void MainMenuController::fillBars(float t) {
    if (isLerpChar) {
        fill(strengthfillimg, StrengthValue, CharSelected, 1.5f, t);
        fill(powerfillimg, powerValue, CharSelected, 1.0f, t);
    }
    if (isLerpWeapon) {
        fill(damagefillimg, damage, WeaponSelected, 1.5f, t);
        fill(Accuracyfillimg, Accuracy, WeaponSelected, 1.35f, t);
        fill(fireratefillimg, fireRate, WeaponSelected, 1.2f, t);
        fill(Rangefillimg, Range, WeaponSelected, 1.0f, t);
    }
}

void MainMenuController::SetResolution(int height) { UIController::applyResolution(height); }

// --- helpers ----------------------------------------------------------------------------

void MainMenuController::click() {
    // The source is looked up on the menu's own object at each click and called by name; without
    // one the click is just silent. The laugh below works the same way, but on an object of its
    // own.
    if (Component* source = access::ofType(&object(), "AudioSource")) source->call("PlayOneShot", {Button_Sound});
}

void MainMenuController::playLaugh() {
    if (Component* source = access::ofType(laughing_Audio, "AudioSource")) source->call("Play");
}

// Used both when a screen's items come in and when they leave; MMToCS and CSToMM, for instance,
// both run it on MMItems. Null entries and items without a PlayUIAnim are passed over.
void MainMenuController::animateItems(const std::vector<Object*>& items) {
    for (Object* item : items) {
        if (!item) continue;
        Component* anim = item->getComponent("PlayUIAnim");
        if (!anim) continue;
        // The component is only known by name here, so its delay is read through the type
        // description: write() turns the field into a Value and leaves the component unchanged. A
        // delay that is not a number counts as 0.
        const Value delay = anim->type()->field("delay")->write(*anim);
        anim->invoke("PlayAnim", delay.isNumber() ? float(delay.asNumber()) : 0.0f);
    }
}

// Does nothing when there is no ads manager. The screen moves neither wait for the ad nor look at
// a result; their timing comes from their own waits.
void MainMenuController::interstitial(int placement) {
    if (AdsManager::Instance) AdsManager::Instance->SHOW_INTERTITIAL(static_cast<AdPlacement>(placement));
}

void MainMenuController::setAmbient(int grey) {
    // Maps 0 to 255 onto 0 to 1, so a grey of 51 gives 0.2. The alpha channel gets the same value
    // as the colours.
    const float g = float(grey) / 255.0f;
    renderSettings().ambientLight = Color{g, g, g, g};
}

// Accepts null and objects without a Button, so callers can pass optional scene references without
// checking them first.
void MainMenuController::setInteractable(Object* button, bool on) {
    if (!button) return;
    if (auto* b = button->getComponent<Button>()) b->setInteractable(on);
}

void MainMenuController::labelPrices(const std::vector<Object*>& buyButtons, const char* operation) {
    // The price a buy button charges is the argument its click passes; the label shows that
    // same number, so the two can never disagree.
    for (Object* o : buyButtons) {
        auto* b = o ? o->getComponent<Button>() : nullptr;
        if (!b) continue;
        // A click action "BuyCharacter" with argument 5000 labels its button "UNLOCK  5000".
        // Actions with another operation or without a number are ignored, and a button with no
        // match keeps the text it has.
        for (const Action& a : b->onClick)
            if (a.operation == operation && a.argument.isNumber())
                access::setText(o, "UNLOCK  " + std::to_string(int(a.argument.asNumber())));
    }
}

// Covers both a screen move and a level launch. The navigation buttons return at once while either
// runs, because two overlapping moves would toggle the shared fade panel out of step and show and
// hide each other's screens.
bool MainMenuController::busy() const {
    return isSequenceRunning(move_) || isSequenceRunning(launch_);
}

// Keeping the handle in move_ is what lets busy() see the move, so a sequence that changes screens
// should be started through here.
void MainMenuController::startMove(Sequence (MainMenuController::*move)(), const char* name) {
    move_ = startSequence((this->*move)(), name);
}

// --- buttons ----------------------------------------------------------------------------

void MainMenuController::PlayButton() {
    if (busy()) return;
    playLaugh();
    click();
    startMove(&MainMenuController::MMToCS, "MMToCS");
    // Sent as soon as the move has been started, not when the character screen appears.
    events::sendEvent(events::MainMenuEvents, events::ButtonClick, events::Play);
}

void MainMenuController::SelectChar() {
    if (busy()) return;
    click();
    startMove(&MainMenuController::CSToWS, "CSToWS");
    events::sendEvent(events::LevelDesignEvents, events::ButtonClick, events::CharacterSelect);
}

void MainMenuController::SelectWeap() {
    if (busy()) return;
    click();
    startMove(&MainMenuController::WSToLS, "WSToLS");
    events::sendEvent(events::LevelDesignEvents, events::ButtonClick, events::WeaponSelect);
}

// The back buttons send no event themselves; CSToMM, WsToCS and LSToWS send theirs at the end,
// once the screens have been swapped.
void MainMenuController::BackToMM() {
    if (busy()) return;
    click();
    startMove(&MainMenuController::CSToMM, "CSToMM");
}

void MainMenuController::BackToCS() {
    if (busy()) return;
    click();
    startMove(&MainMenuController::WsToCS, "WsToCS");
}

void MainMenuController::BackToWS() {
    if (busy()) return;
    click();
    startMove(&MainMenuController::LSToWS, "LSToWS");
}

void MainMenuController::Settings() { access::toggleTween(SettingsPanel); }

// Stores the choice and swaps which of the two buttons can be pressed; this method does not touch
// the render settings.
void MainMenuController::LowQ() {
    keys::write(keys::Graphics, 0);
    graphicsQuality = 0;
    setInteractable(lowQ, false);
    setInteractable(highQ, true);
}

void MainMenuController::HighQ() {
    keys::write(keys::Graphics, 1);
    graphicsQuality = 1;
    setInteractable(lowQ, true);
    setInteractable(highQ, false);
}

// The key is written before apply(), which is given no value of its own. The click comes last,
// after sound has been switched back on; SoundOff plays none.
void MainMenuController::SoundOn() {
    keys::write(keys::Sound, 1);
    audiosettings::apply();
    setInteractable(soundOn, false);
    setInteractable(soundOff, true);
    click();
}

void MainMenuController::SoundOff() {
    keys::write(keys::Sound, 0);
    audiosettings::apply();
    setInteractable(soundOn, true);
    setInteractable(soundOff, false);
}

void MainMenuController::MusicOn() {
    keys::write(keys::Music, 1);
    audiosettings::apply();
    setInteractable(musicOn, false);
    setInteractable(musicOff, true);
    click();
}

// Plays the click, unlike SoundOff, since music and sound are separate settings.
void MainMenuController::MusicOff() {
    keys::write(keys::Music, 0);
    audiosettings::apply();
    setInteractable(musicOn, true);
    setInteractable(musicOff, false);
    click();
}

namespace {
// A slider's 0..1 as the stored percent; written only when the percent changes, so a drag
// writes a few rows, not one a frame.
void storeVolume(const keys::IntKey& key, float fraction) {
    // 0.456 is stored as 46. A fraction that is not finite counts as 1 and is stored as 100; the
    // test comes before the clamp because clamping NaN would give NaN again, and rounding that has
    // no defined result.
    const int percent = int(std::lround(std::clamp(std::isfinite(fraction) ? fraction : 1.0f, 0.0f, 1.0f) * 100.0f));
    if (percent != keys::readClamped(key)) keys::write(key, percent);
    audiosettings::apply();
}
}  // namespace

void MainMenuController::SetSoundVolume(float fraction) { storeVolume(keys::SoundVolume, fraction); }
void MainMenuController::SetMusicVolume(float fraction) { storeVolume(keys::MusicVolume, fraction); }

void MainMenuController::showVolume(Object* slider, const keys::IntKey& key) {
    // The inverse of storeVolume(): a stored 46 puts the slider at 0.46.
    if (auto* s = slider ? slider->getComponent<Slider>() : nullptr) s->SetValue(float(keys::readClamped(key)) / 100.0f);
}

namespace {
// Store pages and the privacy policy are settings ("links.store" ...); the device service
// takes only web and store links.
void openLink(const char* setting) {
    // A missing setting reads as empty text: it is logged and nothing opens. The callers get no
    // result, so Rate and More send their event either way.
    const std::string url = settingText(setting, "");
    if (url.empty()) {
        logWarn("menu: no \"", setting, "\" in the settings");
        return;
    }
    device::openUrl(url);
}
}  // namespace

void MainMenuController::Rate() {
    click();
    openLink("links.store");
    events::sendEvent(events::MainMenuEvents, events::ButtonClick, events::RateUs);
}

void MainMenuController::More() {
    click();
    openLink("links.developer");
    events::sendEvent(events::MainMenuEvents, events::ButtonClick, events::MoreApps);
}

void MainMenuController::CrossPromoIcon() {
    click();
    openLink("links.otherGame1");
}

void MainMenuController::promoAd() {
    click();
    openLink("links.otherGame2");
}

void MainMenuController::PrivacyPolicy() {
    click();
    openLink("links.privacyPolicy");
}

void MainMenuController::Quit() {
    click();
    Scene* s = scene();
    // Quitting is left to the BackButton, so this button and the back button's own handler share
    // one confirmation. Without that component in the scene nothing happens except the warning.
    if (BackButton* back = s ? s->findComponent<BackButton>(true) : nullptr) back->EscapePressed();
    else logWarn("menu: no BackButton in the scene for the exit confirmation");
}

// Both names are registered as operations and do the same thing, so scene data may use either.
void MainMenuController::CoinsUpdate() { UpdateCoins(); }

// Reads the balance from the store, so whoever changes the coins must write them first, as
// DailyReward::Claim() does.
void MainMenuController::UpdateCoins() {
    EarnedCoins = storedCoins();
    refreshCoinTexts();
}

void MainMenuController::refreshCoinTexts() {
    const std::string text = std::to_string(EarnedCoins);
    // The labels sit on different screens, and those that are hidden are set too, so the balance
    // is already right when a move shows their screen.
    for (Object* label : {coinsMaintext, earnedCoinsText, earnedCoinsWeaponText, coinsStoretext}) access::setText(label, text);
}

// --- screen moves -----------------------------------------------------------------------

Sequence MainMenuController::MMToCS() {
    // The move takes about five seconds: one for the fade, three under the loading overlay and one
    // more for the second fade. The screens are swapped while the overlay covers them, and the
    // overlay goes away only after that second fade.
    animateItems(MMItems);
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::toggleTween(FadePanel);
    // The ambient light, the hidden Scenes_objects and the shown spritblack belong to the
    // selection screens. CSToMM undoes all three, so a change to one side needs the matching
    // change on the other.
    setAmbient(kSelectionAmbient);
    access::hide(Scenes_objects);
    access::show(loading);
    interstitial(int(AdPlacement::MidScene1));
    access::show(spritblack);
    // Done before the three-second wait, so the character is set up before CSPanel is shown.
    DisplaySelectedCharacter();
    co_await wait(3);
    access::show(CSPanel);
    access::hide(MMPanel);
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::hide(loading);
    access::toggleTween(FadePanel);
}

Sequence MainMenuController::CSToWS() {
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::toggleTween(FadePanel);
    access::show(loading);
    // Runs as a sequence of its own so that its half-second delay does not hold up this one; the
    // ad is asked for about 1.5 s into the move. Its handle is not kept, so busy() does not count
    // it, but it ends well within the three-second wait below.
    startSequence(charaSelection(), "charaSelection");
    DisplaySelectedWeapon();
    // CharSelected counts from 1 and the list from 0. The range check covers a list with fewer
    // entries than there are characters; femaleZanter, nose and mask are separate objects and are
    // hidden whichever character is selected.
    if (CharSelected >= 1 && CharSelected <= int(allCharacters.size())) access::hide(allCharacters[size_t(CharSelected - 1)]);
    access::hide(femaleZanter);
    access::hide(nose);
    access::hide(mask);
    co_await wait(3);
    access::show(WSPanel);
    access::hide(CSPanel);
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::hide(loading);
    access::toggleTween(FadePanel);
}

Sequence MainMenuController::charaSelection() {
    co_await wait(0.5f);
    interstitial(int(AdPlacement::MidScene2));
}

Sequence MainMenuController::WSToLS() {
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::toggleTween(FadePanel);
    access::show(loading);
    // The stand is hidden while the overlay covers it; LSToWS shows it again on the way back.
    access::hide(Weapons);
    interstitial(int(AdPlacement::SelectionScene));
    co_await wait(3);
    access::show(LSPanel);
    access::hide(WSPanel);
    // Comes after LSPanel is shown, so that the items play their entrance on an active screen.
    // LSToWS runs the same call before it fades out.
    animateItems(LSItems);
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::hide(loading);
    access::toggleTween(FadePanel);
    events::sendEvent(events::LevelDesignEvents, events::ButtonClick, events::LevelSelection);
}

Sequence MainMenuController::CSToMM() {
    access::toggleTween(FadePanel);
    // The way back uses no loading overlay and no ad: after one second of fading everything is
    // swapped in a single step, and the second toggle ends the fade.
    co_await wait(1);
    if (CharSelected >= 1 && CharSelected <= int(allCharacters.size())) access::hide(allCharacters[size_t(CharSelected - 1)]);
    access::hide(femaleZanter);
    // Puts back the light that MMToCS changed; Scenes_objects and spritblack follow below.
    setAmbient(kMainMenuAmbient);
    access::hide(nose);
    access::hide(mask);
    access::hide(CSPanel);
    access::show(Scenes_objects);
    access::hide(spritblack);
    access::show(MMPanel);
    animateItems(MMItems);
    access::toggleTween(FadePanel);
    events::sendEvent(events::LevelDesignEvents, events::ButtonClick, events::Back_CharacterSelection);
}

Sequence MainMenuController::WsToCS() {
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::hide(WSPanel);
    access::show(CSPanel);
    // Hides the model of the selected weapon, which would otherwise stay in view on the character
    // screen. The next call then sets up the character that CSToWS had hidden.
    if (WeaponSelected >= 1 && WeaponSelected <= int(allWeapon.size())) access::hide(allWeapon[size_t(WeaponSelected - 1)]);
    DisplaySelectedCharacter();
    access::toggleTween(FadePanel);
    events::sendEvent(events::LevelDesignEvents, events::ButtonClick, events::Back_WeaponSelection);
}

Sequence MainMenuController::LSToWS() {
    animateItems(LSItems);
    access::toggleTween(FadePanel);
    co_await wait(1);
    access::hide(LSPanel);
    // Puts the level screen's play button back to rest, so that coming back to the screen does not
    // offer a launch before a level is chosen.
    setInteractable(selectionlevelbutton, false);
    // The tween is switched off before the scale is set, since a running one could overwrite the
    // resting size of 0.85 by 0.8 by 0.85.
    access::setComponentEnabled(selectionlevelbutton, "ScaleTween", false);
    if (selectionlevelbutton) selectionlevelbutton->transform().localScale = Vec3(0.85f, 0.8f, 0.85f);
    access::show(WSPanel);
    // The stand was hidden by WSToLS and has to be visible again before the fade ends; the
    // selected weapon is then set up on it.
    access::show(Weapons);
    DisplaySelectedWeapon();
    access::toggleTween(FadePanel);
    events::sendEvent(events::LevelDesignEvents, events::ButtonClick, events::Back_LevelSelection);
}

}  // namespace zn
