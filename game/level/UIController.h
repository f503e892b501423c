#pragma once
// The in-level HUD, one per level scene on the object named "UIController". First half:
// choosing and dressing the player body at scene load, the controls that fit the selected
// weapon, the opening fade and intro, the one-time control hints, the driving-control
// style and the bomb button. Second half: pause and resume, the level-complete panel with
// the coin reward and the unlock of the next level, the level-failed panel, and the ways
// out of a level (restart, next level, main menu) with their fades, ads and analytics.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class GameManager;

class UIController : public Component {
public:
    // The HUD of the loaded level; set when the scene loads.
    static UIController* instance;
    // Driving-control style, kept across scene loads: true steering wheel, false buttons.
    static bool isSteering;
    static bool nextads_call;  // no role

    Object* headshot = nullptr;  // no role
    int Levelno = 1;             // level number reported to analytics
    GameManager* gm = nullptr;
    Object* POI = nullptr;
    std::string IScallingAds;  // no role
    bool isLerp = false;       // no role
    Object* Cutscene = nullptr;
    Object* cutscnCamera = nullptr;
    Object* spotLight = nullptr;  // no role
    bool Iscutscene = true;       // true: open with the intro panel; false: with the cutscene
    Object* specialoffer = nullptr;  // first hint; its parent is the hint overlay
    Object* crouch = nullptr;
    Object* walk = nullptr;
    Object* switchButton = nullptr;
    Object* punchattach = nullptr;  // no role
    Object* movement = nullptr;
    Object* dragcamera = nullptr;
    Object* Controllers = nullptr;
    int Level_no = 0;  // no role
    Object* coinsText = nullptr;  // text label of the level-complete panel
    Object* controls = nullptr;
    Object* InGameUI = nullptr;
    Object* vehicleControls = nullptr;
    Object* Btn_Bomb = nullptr;
    Object* progressBar = nullptr;
    Object* progressFill = nullptr;  // image
    std::vector<Object*> allweapons;  // no role
    Object* currentWeapons = nullptr;  // the player's guns; the held one serves fireLookAt
    int selectedWeapons = 1;
    int EarnedCoins = 0;
    Object* nose = nullptr;
    Object* ZanterMask = nullptr;
    Object* zanterMale = nullptr;
    Object* femalezanter = nullptr;
    // Texture names per male character (index = character number - 1).
    std::vector<std::string> PlayerBody, Playerbottom, Playerhair, PlayerTop;
    Object* zanterbody = nullptr;
    Object* zanterbottom = nullptr;
    Object* zanterhair = nullptr;
    Object* zanterTop = nullptr;
    int selectedPlayer = 1;
    bool IsadsShow = true;  // no role
    Object* steerUI_Car = nullptr;
    Object* buttonUI_Car = nullptr;
    Object* LevelCompletePanel = nullptr;
    Object* LevelFailedPanel = nullptr;
    Object* PausePanel = nullptr;
    Object* levelTitle = nullptr;  // no role
    Object* Tutorial_Intro_Panel = nullptr;
    Object* LevelEnd_Panel = nullptr;  // no role
    Object* FadePanel = nullptr;
    Object* cash_text_UI = nullptr;
    Object* people_text_UI = nullptr;
    Object* cars_text_UI = nullptr;  // may be absent
    Object* EnterCarDoor_UI = nullptr;
    Object* ExitCarDoor_UI = nullptr;
    std::string buttonPress = "click";  // clip played once on this object's audio source
    Object* loading = nullptr;
    bool islaugh = true;
    // Health bar fill image and the red damage flash over the screen.
    Object* healthFill = nullptr;
    Object* damageFlash = nullptr;

    static void describe(Type<UIController>& t);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Sent to the background during play, the level pauses itself as the pause button does.
    void OnApplicationPause(bool paused) override;

    // Level start (first half).
    void SetResolution(int _i);
    void ChangeDriveInput();
    void tutorialHint();
    Sequence startHints();
    Sequence StartingShashka();
    void Btn_Bomb_Down();
    void Btn_Bomb_Up();
    void fireLookAt();
    void bannerads();
    void bannerNEWads();

    // Player health on the HUD: the bar shows a fraction 0..1; a hit flashes the screen.
    void SetHealth(float fraction);
    void DamageFlash();
    Sequence damageFlashFade();

    // Level end (second half).
    void PauseGame();
    void ResumeGame();
    void LevelComplete();
    Sequence levelcompleteCall();
    Sequence CoinsIncreas();
    Sequence LaughingPlayer();
    void LevelFailed();
    void LoadNextLevel();
    Sequence Loading();
    Sequence GameFinishLoading();
    void Restart();
    void GoToMainMenu();

    // The player body chosen at scene load (male or female), or null.
    Object* chosenBody() const { return chosenBody_; }
    // The render size SetResolution picks: `height` lines, the width truncated from the
    // screen's aspect (2400 x 1080 at 650 lines gives 1444 x 650); {0, 0} for a bad size.
    static Vec2 resolutionFor(Vec2 screen, int height);
    // Picks and reports that size for the current screen; the menu's SetResolution uses it too.
    static void applyResolution(int lines);
    // Writes a counter label (a text on the object or its children).
    static void setLabel(Object* label, const std::string& text);

private:
    Sequence fadeAndLoad(int buildIndex);
    void playButtonPress();
    Object* chosenBody_ = nullptr;
};

}  // namespace zn
