#pragma once
// An enemy's guns and its aim: a thin sphere cast along the barrel decides whether the
// gunman may fire (a target) or frightens a captive, and a shot lands on what the aim
// rested on at the last physics step.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "packages/shooter/Sight.h"

namespace zn {

class WeaponScript;

class WeaponManagerScript : public Component {
public:
    static void describe(Type<WeaponManagerScript>& t);

    std::vector<WeaponScript*> weapons;
    int currentWeapon = 0;
    std::vector<std::string> captiveTags{"NPC"};
    std::vector<std::string> enemyTags{"Player"};
    bool lookingAtCaptive = false;
    bool lookingAtEnemy = false;
    Object* lastTarget = nullptr;

    void FixedUpdate() override;

    void FireButton();
    void Fire();
    void SetAnimatorFireBoolFalse() {}
    Sequence StillLookingAtCaptive(Object* captive);
    void LookingAtCaptiveAction(Object* captive);

    // One aim step with what the barrel's cast met (nullptr: nothing).
    void aimAt(Object* hitObject);

private:
    WeaponScript* gunInHand() const;
    void endCaptiveWatch();
    void setLastTarget(Object* o);
    Object* liveLastTarget();
    uint64_t lastTargetId_ = 0;
    Object* enemyRoot() const;
};

}  // namespace zn
