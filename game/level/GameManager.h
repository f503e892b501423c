#pragma once
// The level's referee, one per level scene on the object named "GameManager": objective
// counters and the completion rule, the reports of defeated enemies, destroyed cars and
// collected cash, the two timed sequences that end a level, the sun's shadow quality,
// lightning in rainy levels, and the player-control operations the HUD buttons call.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

enum class WeaponState { None = 0, Melee = 1, Gun = 2 };
enum class LevelCompleteCondition {
    EnemiesKilled = 0,
    CarsDestroyed = 1,
    CashCollected = 2,
    EnemiesAndCash = 3,
    EnemiesAndCars = 4,
    All = 5,
    None = 6,
};

class UIController;
class LookAt;
class LookAt2D;

class GameManager : public Component {
public:
    // The level controller of the loaded level; set when the scene loads.
    static GameManager* instance;

    WeaponState weaponState = WeaponState::None;
    Object* punchbutton = nullptr;
    Object* MeleeButton1 = nullptr;
    Object* MeleeWeaponMesh = nullptr;  // hammer of the male body
    Object* FireButton = nullptr;
    Object* Female_Hammer = nullptr;    // hammer of the female body
    Object* minimapCam = nullptr;
    Object* player = nullptr;           // assigned by the HUD at scene load, never per scene
    Object* player_Cam = nullptr;       // third-person camera, carries the crosshair
    Object* car_Cam = nullptr;
    UIController* uicontroller = nullptr;
    int levelEnemies = 0;
    int enemiesDefeated = 0;
    int levelCars = 0;
    int carsDestroyed = 0;
    float cashRequired = 0;
    float cashEarned = 0;
    LevelCompleteCondition levelCompleteCondition = LevelCompleteCondition::None;
    LookAt* arrow = nullptr;
    LookAt2D* arrow2D = nullptr;
    Object* directional_Light = nullptr;
    int graphicsQuality = 1;
    bool rain = false;
    int lightningFlashes = 0;  // flashes so far in a rainy level; its thunder follows each one
    bool ended = false;  // the level-complete sequence has begun; never cleared

    static void describe(Type<GameManager>& t);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reports from the level's actors: each refreshes its HUD label, then tests the rule.
    void EnemyKilled();
    void IncreEnemies();  // the test runs 2 s of game time later
    void CarDestroyed();
    void AddCash(float amount);

    // Level end.
    void CheckObjectives();
    bool objectivesMet() const;
    void CallLevelComplete(float delay);
    void LevelComplete_Direct(float delay);
    void CallLevelFailed(float delay);
    void OnCharacterDead();
    Sequence LevelComplete(float delay);
    Sequence LevelFailed(float delay);

    // Objective arrows and scripted moments.
    void UpdateArrows();
    void LockPlayerMovement(bool iSvalue);
    Sequence waitforRotation();

    // HUD player-control buttons.
    void WeaponSelected();
    void gunSelected();
    void hammerhit(int value);
    void PunchSelected();
    void PlayerRunning();
    void crouch();
    void Gun_reload();
    void Zoom_scope();

    Sequence Thunder();
    Sequence waitforEnemykilled();

    // Counter label texts, as the HUD shows them.
    std::string enemyLabel() const;
    std::string carLabel() const;
    std::string cashLabel() const;         // after a pickup: "150/500$"
    std::string openingCashLabel() const;  // at level start, by build index

    // Which counters the level uses: those with a target, and the cash counter of the
    // levels that count cash picked up without one. The HUD shows only these.
    bool countsEnemies() const { return levelEnemies > 0; }
    bool countsCars() const { return levelCars > 0; }
    bool countsCash() const;
};

}  // namespace zn

ZN_ENUM(zn::WeaponState, "None", "Melee", "Gun")
ZN_ENUM(zn::LevelCompleteCondition, "EnemiesKilled", "CarsDestroyed", "CashCollected", "EnemiesAndCash",
        "EnemiesAndCars", "All", "None")
