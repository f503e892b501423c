#pragma once
// A bot that plays a level through the same controls a person uses: it pushes the movement
// axes relative to the camera, presses the HUD's buttons and the special-attack control.
// It walks up behind each enemy in turn (crouched near it, so a rear zone does not see it),
// knocks it out, and fights back when an enemy turns on it: with fists (or the hammer), or
// with the gun the player took, turning the camera onto the enemy and firing while the
// crosshair shows it. The run ends with
// status 0 once the level-complete panel shows and the reward checks hold, and 1 with the
// reason when the level fails or a check does not hold.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class EnemyAI;

class LevelBot : public Component {
public:
    bool takeScreenshots = true;  // where a renderer runs: after the opening fade and at the end
    float approachDistance = 1.1f;  // how far behind an enemy the knock-out is started
    float crouchDistance = 6;       // crouch this close to an enemy that has not seen us
    float gunRange = 12;            // with a gun: how close it comes to an enemy that has seen it
    float aimHeight = 1.1f;         // where on an enemy the crosshair is put, above its feet
    // False: the run goes on after the level ends and whoever added the bot reads the
    // outcome (the front-end demo goes back to the menu).
    bool quitWhenDone = true;

    bool finished() const { return phase_ == Phase::Done; }
    // Empty when the level was completed and the checks held; the reason otherwise.
    const std::string& failure() const { return failure_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    static void describe(Type<LevelBot>& t);

private:
    enum class Phase { Intro, Hunting, Striking, Done };
    EnemyAI* pickTarget() const;
    void steer(const Vec3& worldDirection);
    void pressButton(const std::string& name);
    void holdControl(const char* button, const char* key, bool down, bool& held);
    void holdSpecial(bool down);
    bool gunInHand() const;
    bool crosshairOnEnemy() const;
    void look(const Vec3& point);
    void stopShooting();
    void setCrouch(bool on);
    void finish(bool completed, const std::string& why);
    std::string checkReward() const;
    Vec3 nextCorner(const Vec3& from, const Vec3& to);

    Phase phase_ = Phase::Intro;
    int startUnlocked_ = 0, startCoins_ = 0, buildIndex_ = 0, defeatedSeen_ = 0;
    double phaseStart_ = 0, lastPress_ = -10, completeSeen_ = -1, lastPunch_ = -10;
    bool specialHeld_ = false, tookStartShot_ = false, fireHeld_ = false, looking_ = false;
    EnemyAI* target_ = nullptr;
    std::vector<Vec3> path_;
    Vec3 pathGoal_{1e9f, 0, 0};
    double pathTime_ = -10;
    std::string failure_;
};

}  // namespace zn
