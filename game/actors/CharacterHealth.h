#pragma once
// Health of the characters the shooter kit drives (shooter-AI enemies, bystanders that
// fight back, the player's shooter body), with the level's rules on top: a killed
// shooter-AI enemy counts, spawns follow-ups, fires scene events, hides its radar mark
// and goes after 5 s; a fast player car or a hammer swing kills outright.
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeRegistry.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/HitRegistration.h"

namespace zn {

class CharacterHealth : public Component, public MotorListener, public Damageable {
public:
    static void describe(Type<CharacterHealth>& t);

    float Health = 100;
    bool NPC_attack = false;
    bool isAttacking = false;
    bool DestoryOnDeath = true;
    float MaxHealth = 100;
    float Regeneration = 0;
    float DamageMultiplier = 1;
    bool IsTakingDamage = true;
    bool IsRegisteringHits = true;
    std::vector<Object*> instantiateObject;
    ActionList eventSystem;
    ActionList eventSystemForan;
    bool isDead = false;  // the dead flag

    // Notifications for code; scenes bind the event lists above.
    std::vector<std::function<void()>> Died;
    std::vector<std::function<void(float)>> Changed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Deal(float amount);
    void Heal(float amount);
    void OnDead() override;
    void OnResurrect() override;
    void MeleeAttackStart() { isAttacking = true; }
    void MeleeAttackEnd() { isAttacking = false; }
    void invokeEnemy() { runActions(eventSystem); }
    void Disable();
    void OnTriggerEnter(Collider& c) override;
    // A trigger contact began with `other`; `otherSpeed` is the speed of the rigid body on
    // it or its nearest parent (0 without one).
    void OnContactBegin(Object& other, float otherSpeed);

    bool registersHits() const override { return IsRegisteringHits; }
    void OnTakenHit(const ShotHit& hit) override { Deal(hit.damage); }

    // The class-wide registry of enabled components by object.
    static CharacterHealth* Get(const Object* o);
    static bool Contains(const Object* o) { return Get(o) != nullptr; }

private:
    void reportChange();
    Component* level();
    float previousHealth_ = 100;
    CharacterMotor* motor_ = nullptr;
    static std::unordered_map<const Object*, CharacterHealth*>& registry();
};

}  // namespace zn
