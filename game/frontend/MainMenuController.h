#pragma once
// The main menu scene's controller: four screens shown one at a time (main menu MM,
// character selection CS, weapon selection WS, level selection LS), the moves between them
// behind a fade and a loading overlay, the coin counters, the settings panel, the store and
// privacy links and quitting; the character and weapon shops, the level strip and the
// launch of a level, and the rewarded-video unlocks of levels 9 and 10.
//
// MainMenuController.cpp   start-up, screen moves, coins, settings, links
// MenuCharacters.cpp       character screen and its purchase, the new-character popup
// MenuWeapons.cpp          weapon screen and its purchase
// MenuLevels.cpp           level strip, level launch, rewarded-video unlocks
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/services/IRewardedVideoListener.h"

namespace zn {

namespace keys {
struct IntKey;
}

class MainMenuController : public Component, public IRewardedVideoListener {
public:
    static MainMenuController* _instance;
    // Ambient grey (0..255) of the main menu (a dim night) and of the selection screens (a
    // lit studio).
    static constexpr int kMainMenuAmbient = 35;
    static constexpr int kSelectionAmbient = 152;
    static void setAmbient(int grey);

    Object* camera_Character = nullptr;
    Object* popupCharacter = nullptr;
    int LevelsUnlocked = 1;
    std::vector<std::string> levelImg;        // sprite of each level card
    std::vector<std::string> levelselectImg;  // sprite of the highlighted card
    Object* selectionlevelbutton = nullptr;
    Object* Scenes_objects = nullptr;
    std::string Button_Sound = "click";  // clip of the controller's own audio source
    Object* laughing_Audio = nullptr;
    std::vector<Object*> MMItems;
    Object* MMPanel = nullptr;
    Object* coinsMaintext = nullptr;
    Object* coinsStoretext = nullptr;
    Object* spritblack = nullptr;
    float value = 0;  // seconds since the stats bars started filling
    std::vector<Object*> LSItems;
    Object* LSPanel = nullptr;
    Object* FadePanel = nullptr;
    Object* levelsGameobject = nullptr;
    std::vector<Object*> allLevels;
    Object* loading = nullptr;
    Object* dailyrewardSystem = nullptr;
    Object* SettingsPanel = nullptr;
    Object* lowQ = nullptr;
    Object* highQ = nullptr;
    Object* soundOn = nullptr;   // the settings panel's sound buttons
    Object* soundOff = nullptr;
    Object* musicOn = nullptr;   // the settings panel's music buttons
    Object* musicOff = nullptr;
    Object* soundVolumeSlider = nullptr;  // the settings panel's volume sliders
    Object* musicVolumeSlider = nullptr;
    int graphicsQuality = 1;
    // IsDirectLS and currentLevel outlive the scene: they are MenuCarried's (SceneMap.h).
    Object* leftbtn = nullptr;
    Object* rightbtn = nullptr;
    int leveselection_value = 1;
    Object* femaleZanter = nullptr;
    int EarnedCoins = 0;
    Object* strengthfillimg = nullptr;
    Object* powerfillimg = nullptr;
    std::vector<float> StrengthValue;
    bool isLerpChar = false;
    std::vector<float> powerValue;
    Object* zanter = nullptr;
    Object* CSPanel = nullptr;
    Object* CSright = nullptr;
    Object* CSleft = nullptr;
    std::vector<Object*> Character_BuyButton;
    int CharSelected = 1;
    std::vector<Object*> allCharacters;
    Object* nose = nullptr;
    Object* mask = nullptr;
    Object* GoButton = nullptr;
    Object* earnedCoinsText = nullptr;
    Object* NotEnoughCoins = nullptr;
    Object* purchasePopup = nullptr;
    int buyChar = 0;
    Object* Weapons = nullptr;
    Object* damagefillimg = nullptr;
    Object* Accuracyfillimg = nullptr;
    Object* fireratefillimg = nullptr;
    Object* Rangefillimg = nullptr;
    std::vector<float> damage, Accuracy, fireRate, Range;
    bool isLerpWeapon = false;
    Object* WSPanel = nullptr;
    Object* WSright = nullptr;
    Object* WSleft = nullptr;
    std::vector<Object*> Weapon_BuyButton;
    int WeaponSelected = 1;
    std::vector<Object*> allWeapon;
    Object* Weaponbutton = nullptr;
    Object* earnedCoinsWeaponText = nullptr;
    Object* WeaponNotEnoughCoins = nullptr;
    Object* purchaseWeaponPopup = nullptr;
    int buyWeapon = 0;
    Object* RewardedVideo = nullptr;
    Object* video_popup = nullptr;
    Object* level9open = nullptr;
    Object* level9close = nullptr;
    Object* level10open = nullptr;
    Object* level10close = nullptr;
    Object* lightObjects = nullptr;  // the menu's flickering street light
    Object* missingLevelPopup = nullptr;  // says a level is not in this build
    Object* missingLevelText = nullptr;
    std::vector<Object*> levelLocks;      // lock badge per level card, hidden once unlocked
    // Names shown over the character and the weapon on display (index = number - 1).
    std::vector<std::string> characterNames, weaponNames;
    Object* characterNameText = nullptr;
    Object* weaponNameText = nullptr;
    // The purchase confirmations' questions, which name the price.
    Object* purchasePriceText = nullptr;
    Object* purchaseWeaponPriceText = nullptr;

    static void describe(Type<MainMenuController>& t);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- navigation, coins, settings, links (MainMenuController.cpp) ---
    void PlayButton();
    void SelectChar();
    void SelectWeap();
    void BackToMM();
    void BackToCS();
    void BackToWS();
    void Settings();
    void LowQ();
    void HighQ();
    void SoundOn();
    void SoundOff();
    void MusicOn();
    void MusicOff();
    // The volume sliders: 0..1 of the full volume, stored in percent.
    void SetSoundVolume(float fraction);
    void SetMusicVolume(float fraction);
    void Rate();
    void More();
    void CrossPromoIcon();
    void promoAd();
    void PrivacyPolicy();
    void Quit();
    void CoinsUpdate();
    void UpdateCoins();
    void SetResolution(int height);
    Sequence MMToCS();
    Sequence CSToWS();
    Sequence charaSelection();
    Sequence WSToLS();
    Sequence CSToMM();
    Sequence WsToCS();
    Sequence LSToWS();

    // --- character screen (MenuCharacters.cpp) ---
    void NextCharacter();
    void PreviousCharacter();
    void DisplaySelectedCharacter();
    void BuyCharacter(int price);
    void buyCharSuccessful();
    void CharacterPopup(float delay);
    Sequence waitforCharacterPopupOpen(float delay);
    void Newcharacteropen();
    Sequence tweenRestarting();
    Sequence tweenPlayReserve();
    void CloseCharacterPopups();
    void CloseNewCharacterPopup();

    // --- weapon screen (MenuWeapons.cpp) ---
    void Nextweapon();
    void PreviousWeapon();
    void DisplaySelectedWeapon();
    void BuyWeapon(int price);
    void buyWeaponSuccessful();
    Sequence tweenWeaponRestarting();
    Sequence tweenWeaponPlayReserve();
    void CloseWeaponPopups();

    // --- level screen and rewarded unlocks (MenuLevels.cpp) ---
    void LoadLevel(int levelno);
    void levelSelect();
    void RightButton();
    void leftButton();
    void LoadRewardedLevel(int levelno);
    void LoadRewarded(int levelno);
    Sequence LoadingLevel(int levelno);
    Sequence LevelSelection_RIGHT();
    Sequence LevelSelection_left();
    Sequence LoadingRewardedLevel(int levelno);
    Sequence LoadingRewarded(int levelno);
    Sequence DailyrewardedSystemDelay();
    void ShowRewardedAd();
    void ShowRewardedVideo();
    void RewardedVideoComplete() override;
    void RwardedComplete();
    Sequence GiveReward();
    void CloseRewardedVideo();
    void CloseVideoPopup();
    void CloseMissingLevel();

    // The four coin counters show this.
    void refreshCoinTexts();
    // The menu's clamped readings of the store (damaged values logged once).
    static int storedCoins();
    static int storedLevelsUnlocked();
    // Plays the click once on the controller's audio source.
    void click();
    // A screen move or a level launch is under way; further presses wait for it.
    bool busy() const;

private:
    static void showVolume(Object* slider, const keys::IntKey& key);
    void animateItems(const std::vector<Object*>& items);
    void interstitial(int placement);
    void startMove(Sequence (MainMenuController::*move)(), const char* name);
    void playLaugh();
    void setInteractable(Object* button, bool on);
    void labelPrices(const std::vector<Object*>& buyButtons, const char* operation);
    void slide(Object* model, Vec3 from, Vec3 to);
    // The stats bars `t` seconds into their fill, or at their full values.
    void fillBars(float t);
    void fillBarsFull();
    // Starts a level's load sequence unless one is running; false when refused.
    bool launch(Sequence seq, const char* name);
    // The scene for a build index exists; otherwise the missing-level popup says so.
    bool levelSceneExists(int buildIndex);
    Sequence coverAndLoad(int buildIndex, bool gameplayAd);
    // The open or locked look of levels 9 and 10, from their keys.
    void showVideoLocks();
    // The pager's card and arrows for leveselection_value.
    void showPagerCard();

    // Prices asked in the open purchase popups; -1 when none is open. A confirmation with
    // none pending (a second tap) charges nothing.
    int pendingCharPrice_ = -1;
    int videoLevel_ = 0;  // the level whose video offer is open, 0 for none
    int pendingWeaponPrice_ = -1;
    SequenceHandle popupWait_;
    SequenceHandle move_;
    SequenceHandle launch_;
    SequenceHandle slideChar_;
    SequenceHandle slideWeapon_;
    SequenceHandle pager_;
};

}  // namespace zn
