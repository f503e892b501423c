#pragma once
// The controller of a pedestrian or bystander: calm, cowering under an enemy's aim,
// panicking after a hit or a warning, fleeing to a safe point (waking a guard standing
// there), and dying much like an enemy, with the same follow-ups.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/actors/FollowUps.h"

namespace zn {

class HealthManager;

class NPCScript : public Component, public FollowUps {
public:
    static constexpr float kArrivedWithin = 1.0f;  // at a safe point within this distance
    static void describe(Type<NPCScript>& t);

    Object* gameManager = nullptr;
    bool isUpdate = false;
    int damage_value = 20;
    bool canBeTargeted = true;
    bool isTargeted = false;
    std::vector<Object*> safePoints;
    int currentSafePoint = -1;
    HealthManager* hm = nullptr;
    Object* bloodParticle = nullptr;
    bool isDead = false;
    bool isRunToSafe = false;
    bool canBeHit = true;
    std::vector<std::string> getHitAudio;
    std::string startAnim;
    std::vector<Object*> partners;
    bool partnersAlerted = false;
    bool levelFailIfKilled = false;
    bool incrementEnemiesKilled = false;

    void Awake() override;
    void FixedUpdate() override;

    void StartPanicAfraid();
    void StopPanicAfraid();
    void OutOfAim() { StopPanicAfraid(); }
    void RunToSafePoint();
    Sequence runToSafe();
    void GetHit(int damage, bool showBlood, bool activateRagdoll);
    void SetCanBeHit();
    Sequence CanBeHit();
    void CallGetHitFromAnimator() { GetHit(1000, false, false); }
    void OnCollisionEnter(const Collision& c) override;
    // A physical contact began with `other` whose rigid body moves at `speed`.
    void OnBodyContact(Object& other, float speed);

private:
    Component* level();
    bool walkingStraightIn_ = false;  // avoidance off for the last metres to the safe point
    float keptStoppingDistance_ = -1;  // the agent's own, while it walks straight in
    void walkStraightIn(bool on);
};

// Swaps a scenery pedestrian for its combat-ready copy, once.
class PedestrianAttack : public Component {
public:
    static void describe(Type<PedestrianAttack>& t);

    Object* afterAttackPedestrian = nullptr;
    bool onceHit = false;

    void HitNPC();
};

}  // namespace zn
