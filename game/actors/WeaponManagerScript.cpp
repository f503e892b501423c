/*
 * Keeps an enemy's aim state up to date and deals the damage of its shots. Each physics step casts
 * along the current gun's barrel and passes what it meets to aimAt, which sorts it by tag into
 * captive, enemy or neither and records it as lastTarget. Fire then uses that record without
 * casting again. A captive kept in aim also starts a timed sequence that sends it running.
 */
#include "game/actors/WeaponManagerScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/Links.h"
#include "game/actors/NPCScript.h"
#include "game/actors/WeaponScript.h"

namespace zn {

using namespace actors;

void WeaponManagerScript::describe(Type<WeaponManagerScript>& t) {
    t.field("weapons", &WeaponManagerScript::weapons)
        .field("currentWeapon", &WeaponManagerScript::currentWeapon)
        .field("captiveTags", &WeaponManagerScript::captiveTags)
        .field("enemyTags", &WeaponManagerScript::enemyTags)
        .field("lookingAtCaptive", &WeaponManagerScript::lookingAtCaptive)
        .field("lookingAtEnemy", &WeaponManagerScript::lookingAtEnemy)
        .field("lastTarget", &WeaponManagerScript::lastTarget)
        .op("FireButton", &WeaponManagerScript::FireButton)
        .op("Fire", &WeaponManagerScript::Fire)
        .op("SetAnimatorFireBoolFalse", &WeaponManagerScript::SetAnimatorFireBoolFalse)
        .op("StillLookingAtCaptive", &WeaponManagerScript::StillLookingAtCaptive)
        .op("LookingAtCaptiveAction", &WeaponManagerScript::LookingAtCaptiveAction);
}
ZN_COMPONENT(WeaponManagerScript)

namespace {
bool tagIn(const std::vector<std::string>& tags, const Object& o) {
    return std::find(tags.begin(), tags.end(), o.tag) != tags.end();
}
}  // namespace

// Gives null for an index outside the list as well as for an empty slot, so callers need just one
// check.
WeaponScript* WeaponManagerScript::gunInHand() const {
    if (currentWeapon < 0 || currentWeapon >= int(weapons.size())) return nullptr;
    return weapons[size_t(currentWeapon)];
}

// The animation controller sits on the enemy, which holds the weapon manager on itself
// or on a child.
Object* WeaponManagerScript::enemyRoot() const {
    if (EnemyAI* e = object().getComponentInParent<EnemyAI>()) return &e->object();
    return &object();
}

void WeaponManagerScript::FixedUpdate() {
    WeaponScript* gun = gunInHand();
    if (!gun) return;
    const Transform& barrel = gun->transform();
    sight::Hit hit;
    if (!sight::sphereCast(barrel.position(), 0.1f, barrel.forward(), 100.0f, hit) || !hit.object) return;
    aimAt(hit.object);
}

void WeaponManagerScript::aimAt(Object* o) {
    if (!o) return;  // nothing met: the aim state stays as it is
    if (tagIn(captiveTags, *o)) {
        // While lookingAtEnemy is set, lastTarget is that enemy, so both are dropped together
        // before a captive is considered.
        if (lookingAtEnemy) setLastTarget(nullptr);
        lookingAtEnemy = false;
        auto* npc = o->getComponent<NPCScript>();
        if (npc && !npc->canBeTargeted) return;
        // Started only on the first step on a captive; starting it on every step would keep
        // renewing the two-second wait.
        if (!lookingAtCaptive) startSequence("StillLookingAtCaptive", {Value(o)});
        setLastTarget(o);
        lookingAtCaptive = true;
        if (npc) npc->StartPanicAfraid();
    } else if (tagIn(enemyTags, *o)) {
        // Has to come before the new target is stored: it reaches the old captive through
        // lastTarget and then clears it.
        endCaptiveWatch();
        setLastTarget(o);
        lookingAtEnemy = true;
    } else {
        // The condition spares a captive's lastTarget, which endCaptiveWatch still needs to call
        // OutOfAim on it.
        if (lookingAtEnemy) setLastTarget(nullptr);
        lookingAtEnemy = false;
        endCaptiveWatch();
    }
}

// Stores the id beside the pointer, since the pointer alone cannot tell whether its object still
// exists.
void WeaponManagerScript::setLastTarget(Object* o) {
    lastTarget = o;
    lastTargetId_ = o ? o->id() : 0;
}

// The target the aim last rested on, unless it has been destroyed since.
Object* WeaponManagerScript::liveLastTarget() {
    // Compares addresses without dereferencing lastTarget, which may already dangle.
    if (lastTarget && findLiveObject(lastTargetId_) != lastTarget) setLastTarget(nullptr);
    return lastTarget;
}

void WeaponManagerScript::endCaptiveWatch() {
    stopSequence("StillLookingAtCaptive");
    if (lookingAtCaptive) {
        if (Object* t = liveLastTarget())
            if (auto* npc = t->getComponent<NPCScript>()) npc->OutOfAim();
        setLastTarget(nullptr);
    }
    lookingAtCaptive = false;
}

Sequence WeaponManagerScript::StillLookingAtCaptive(Object* captive) {
    // The captive may be gone by the time the wait ends.
    const uint64_t id = captive ? captive->id() : 0;
    co_await wait(2.0f);
    // Looks the captive up again by id after the wait; if it is gone, the action gets null and
    // does nothing.
    if (lookingAtCaptive) LookingAtCaptiveAction(findLiveObject(id));
}

void WeaponManagerScript::LookingAtCaptiveAction(Object* captive) {
    if (!captive) return;
    if (auto* npc = captive->getComponent<NPCScript>()) npc->RunToSafePoint();
}

// Only sets off the animation; sound, flash and damage come from Fire.
void WeaponManagerScript::FireButton() { animTrigger(*enemyRoot(), "Fire"); }

void WeaponManagerScript::Fire() {
    WeaponScript* gun = gunInHand();
    if (!gun) {
        logWarn(object().name, ": no gun at currentWeapon ", currentWeapon);
        return;
    }
    // The gun sounds and flashes even when there is no live target to hurt.
    gun->Fire();
    if (!liveLastTarget()) return;
    Object& target = *lastTarget;
    const int d = gun->damage;
    // Damage goes by these fixed tags, not by captiveTags or enemyTags. With a gun of damage 10,
    // an "NPC" target gets GetHit(10, true, false): blood but no ragdoll.
    if (target.compareTag("Enemy")) {
        if (auto* e = target.getComponent<EnemyAI>()) e->GetHit(d, true, false);
    } else if (target.compareTag("NPC")) {
        if (auto* n = target.getComponent<NPCScript>()) n->GetHit(d, true, false);
    } else if (target.compareTag("Player") || target.compareTag("OtherPlayer")) {
        damagePlayer(target, d);
    }
}

}  // namespace zn
