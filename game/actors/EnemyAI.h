#pragma once
// The controller of one enemy (thug, guard, gunman): idle or patrolling until it knows of
// the player, then pursuit, fists or gun bursts in reach, partner warnings, and a death
// that reports the kill and releases the level designer's follow-ups.
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "game/actors/FollowUps.h"

namespace zn {

class HealthManager;
class WeaponManagerScript;

class EnemyAI : public Component, public FollowUps {
public:
    static void describe(Type<EnemyAI>& t);

    Object* gameManager = nullptr;
    bool playerDetected = false;
    bool autoTargetPlayer = false;
    float reHitTime = 3;
    bool hitting = false;
    Object* bloodParticle = nullptr;
    Object* forearm = nullptr;
    bool isDead = false;
    HealthManager* hm = nullptr;
    WeaponManagerScript* wms = nullptr;
    bool inFightingStance = false;
    bool canBeHit = true;
    std::vector<std::string> getHitAudio;
    std::string swingSound = "whoosh";  // each punch and stick swing cuts the air, landing or not
    int bulletsPerBurst = 3;
    std::string startAnim;
    std::vector<Object*> partners;
    AlertPartnersAfter alertPartnersAfter = AlertPartnersAfter::None;
    bool partnersAlerted = false;
    bool incrementEnemiesKilled = true;
    bool levelFailIfKilled = false;
    int damage_value = 20;
    // How fast the enemy turns to face the player in reach, degrees per second; 0 or
    // less turns at once. A finite rate lets a player who runs across a gunman's aim
    // leave it before the shot, and shows a thug squaring up before it punches.
    float turnSpeed = 240;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void GetHit(int damage, bool showBlood, bool activateRagdoll);
    void SetCanBeHit();
    void AlertPartners();
    void SetHittingTrue();
    // The knock-out's last blow lands: its own heavy hit, then the enemy goes down.
    void CallGetHitFromAnimator();
    Sequence StartGettingHit();
    void OnCollisionEnter(const Collision& c) override;
    // A physical contact began with `other` whose rigid body moves at `speed` (units per
    // second); a fast "PlayerCar" kills and ragdolls the enemy.
    void OnBodyContact(Object& other, float speed);

    Sequence StartPunching();
    Sequence ResetBurstLimit();
    Sequence SetHittingFalse();
    Sequence CanBeHit();

private:
    void warnPartners();
    void faceToward(const Vec3& point);
    Object* player();
    Component* level();

    bool knockOutBlow_ = false;  // GetHit is taking the knock-out, whose clip has sounded already
};

}  // namespace zn
