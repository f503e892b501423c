/*
 * Keeps a character's health and turns hits, vehicle contacts and regeneration into changes of it.
 * Damage goes through Deal, which tells the Changed listeners and calls the motor's Die at zero;
 * the level's bookkeeping for a death is separate, in OnDead. Enabled components enter a shared
 * registry keyed by object, which is what Get searches. Awake has to run first, because it fetches
 * the motor and sets the value that later changes are compared with.
 */
#include "game/actors/CharacterHealth.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/actors/Links.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/SceneControllers.h"
#include "packages/shooter/AIFighter.h"
#include "packages/shooter/AIInvestigation.h"

namespace zn {

using namespace actors;

void CharacterHealth::describe(Type<CharacterHealth>& t) {
    t.field("Health", &CharacterHealth::Health)
        .field("NPC_attack", &CharacterHealth::NPC_attack)
        .field("isAttacking", &CharacterHealth::isAttacking)
        .field("DestoryOnDeath", &CharacterHealth::DestoryOnDeath)
        .field("MaxHealth", &CharacterHealth::MaxHealth)
        .field("Regeneration", &CharacterHealth::Regeneration)
        .field("DamageMultiplier", &CharacterHealth::DamageMultiplier)
        .field("IsTakingDamage", &CharacterHealth::IsTakingDamage)
        .field("IsRegisteringHits", &CharacterHealth::IsRegisteringHits)
        .field("instantiateObject", &CharacterHealth::instantiateObject)
        .field("eventSystem", &CharacterHealth::eventSystem)
        .field("eventSystemForan", &CharacterHealth::eventSystemForan)
        .field("isDead", &CharacterHealth::isDead)
        .op("Deal", &CharacterHealth::Deal)
        .op("Heal", &CharacterHealth::Heal)
        .op("OnDead", &CharacterHealth::OnDead)
        .op("OnResurrect", &CharacterHealth::OnResurrect)
        .op("MeleeAttackStart", &CharacterHealth::MeleeAttackStart)
        .op("MeleeAttackEnd", &CharacterHealth::MeleeAttackEnd)
        .op("invokeEnemy", &CharacterHealth::invokeEnemy)
        .op("Disable", &CharacterHealth::Disable);
}
ZN_COMPONENT(CharacterHealth)

std::unordered_map<const Object*, CharacterHealth*>& CharacterHealth::registry() {
    static std::unordered_map<const Object*, CharacterHealth*> r;
    return r;
}

// Gives null for an object without an entry, which includes one whose health component has been
// disabled.
CharacterHealth* CharacterHealth::Get(const Object* o) {
    auto it = registry().find(o);
    return it == registry().end() ? nullptr : it->second;
}

// One entry per object: a second component enabled on the same object takes the place of the
// first.
void CharacterHealth::OnEnable() { registry()[&object()] = this; }

void CharacterHealth::OnDisable() {
    auto it = registry().find(&object());
    // The check against this keeps a replaced component from removing the entry of the one that
    // took its place.
    if (it != registry().end() && it->second == this) registry().erase(it);
}

// A component destroyed without a disable step first must not stay in the registry.
void CharacterHealth::OnDestroy() { OnDisable(); }

Component* CharacterHealth::level() { return levelController(nullptr, object()); }

void CharacterHealth::Awake() {
    // Takes the scene's value as the baseline, so the starting health is not announced as a
    // change.
    previousHealth_ = Health;
    motor_ = object().getComponent<CharacterMotor>();
}

void CharacterHealth::reportChange() {
    if (Health == previousHealth_) return;
    // Stored before the listeners run, so a listener that changes health again is compared with
    // the new value. Going from 100 to 80 notifies once with 80, and a second call at 80 does
    // nothing.
    previousHealth_ = Health;
    for (auto& f : Changed) f(Health);
}

void CharacterHealth::LateUpdate() {
    // The dead do not regenerate; otherwise a positive rate would lift a corpse above zero.
    if (isDead) return;
    // The clamp also pulls values written straight into Health back into 0 to MaxHealth, and the
    // report below announces them. Reaching zero this way does not call Die, which is left to
    // Deal.
    Health = std::clamp(Health + Regeneration * time().deltaTime, 0.0f, MaxHealth);
    reportChange();
}

void CharacterHealth::Deal(float amount) {
    // A character already at zero takes no more damage, so further hits do not reach Die again
    // from here.
    if (Health <= 0 || !IsTakingDamage) return;
    // Being hurt is what wakes such a character: its investigation and fighter scripts are
    // switched on and its weapon counts as equipped, before the damage is taken off.
    if (NPC_attack) {
        if (auto* inv = object().getComponent<AIInvestigation>()) inv->setEnabled(true);
        if (auto* fighter = object().getComponent<AIFighter>()) fighter->setEnabled(true);
        if (motor_) motor_->isEquipped = true;
    }
    // With DamageMultiplier 2, an amount of 30 takes 100 down to 40; an amount of 60 would give
    // -20 and is held at 0.
    Health = std::clamp(Health - amount * DamageMultiplier, 0.0f, MaxHealth);
    reportChange();
    if (Health <= 0 && motor_) motor_->Die();
}

// Works from zero too, in which case the motor is brought back first. isDead is read after
// Resurrect, so a flag cleared during that call lets the new health be reported, while a character
// still flagged dead stays silent.
void CharacterHealth::Heal(float amount) {
    Health = std::clamp(Health + amount, 0.0f, MaxHealth);
    if (Health > 0 && motor_ && !motor_->isAlive) motor_->Resurrect();
    if (!isDead) reportChange();
}

void CharacterHealth::OnResurrect() {
    isDead = false;
    // A character revived at zero gets a sliver of health, because Deal ignores anyone at or below
    // zero. Health already restored by Heal is kept.
    if (Health <= 0) Health = 0.001f;
}

void CharacterHealth::OnDead() {
    // Read before the flag is overwritten, so the Died listeners hear the change from alive to
    // dead and not a repeated call.
    const bool wasDead = isDead;
    Health = 0;
    isDead = true;
    if (object().getComponent<AIFighter>()) {
        Component* gm = level();
        levelIncreEnemies(gm);
        runActions(eventSystemForan);
        for (Object* t : instantiateObject) {
            if (!t || !scene()) continue;
            if (Object* copy = scene()->instantiate(*t, transform().position() + Vec3(0, 0.1f, 0), t->transform().rotation()))
                copy->SetActive(true);
        }
        // Compared after this kill was added above: with five enemies and four already down, the
        // fifth makes 5 == 5 and runs the event list.
        if (levelEnemiesDefeated(gm) == levelEnemies(gm)) runActions(eventSystem);
        hideRadarMarks(object());
        // Calls Disable by its registered name after five seconds, leaving the body in view until
        // then. Disable deactivates the object and does not destroy it.
        invoke("Disable", 5.0f);
    }
    if (!wasDead)
        for (auto& f : Died) f();
}

void CharacterHealth::Disable() {
    if (DestoryOnDeath) object().SetActive(false);
}

// Looks for the body attached to the collider, then for one on the object or its parents. Without
// a body the speed is 0, too slow for the car rule.
void CharacterHealth::OnTriggerEnter(Collider& c) {
    Rigidbody* rb = c.attachedRigidbody();
    if (!rb) rb = c.object().getComponentInParent<Rigidbody>();
    OnContactBegin(c.object(), rb ? glm::length(rb->velocity()) : 0.0f);
}

// Objects carrying the action script are exempt from the car and hammer rules, but the Target rule
// at the end still applies to them. A car must move faster than 3 to count, so touching a parked
// one does no harm.
void CharacterHealth::OnContactBegin(Object& other, float otherSpeed) {
    const bool actionZone = other.getComponent("TriggerActionScript_Old") != nullptr;
    if (!actionZone) {
        if (other.compareTag("PlayerCar")) {
            if (otherSpeed > 3.0f && (!motor_ || motor_->isAlive)) Deal(Health);
        } else if (other.compareTag("Hammer")) {
            // The swing flag of the player's own health where it has one, else of its combat
            // script: the same rule cars and props apply to a hammer.
            if (world::playerSwinging(*this)) Deal(Health);
        }
    }
    if (other.compareTag("Target")) levelCallComplete(level(), 2.0f);
}

}  // namespace zn
