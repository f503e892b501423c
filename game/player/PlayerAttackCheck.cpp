/*
 * A trigger touch goes through entered, which filters by tag, by kind of volume and by the melee
 * window, and then to ApplyDamage, which finds out what sort of victim it is and whether it can be
 * hit now.
 */
#include "game/player/PlayerAttackCheck.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerScript.h"
#include "game/player/Victims.h"

namespace zn {

void PlayerAttackCheck::describe(Type<PlayerAttackCheck>& t) {
    t.field("hittingObject", &PlayerAttackCheck::hittingObject)
        .field("ps", &PlayerAttackCheck::ps)
        .field("targetTags", &PlayerAttackCheck::targetTags)
        .field("damage", &PlayerAttackCheck::damage)
        .field("showBlood", &PlayerAttackCheck::showBlood)
        .field("activateRagdoll", &PlayerAttackCheck::activateRagdoll);
}
ZN_COMPONENT(PlayerAttackCheck)

void PlayerAttackCheck::Start() {
    // A PlayerScript assigned in the scene is kept; otherwise the one above this volume is used.
    if (!ps) ps = object().getComponentInParent<PlayerScript>();
}

void PlayerAttackCheck::OnTriggerEnter(Collider& other) { entered(other.object()); }

void PlayerAttackCheck::entered(Object& other) {
    // An empty tag list matches nothing.
    if (std::find(targetTags.begin(), targetTags.end(), other.tag) == targetTags.end()) return;
    logInfo(other.name, " ", object().name);
    if (hittingObject == HittingObject::specialMelee && ps && ps->meleeHitting) ApplyDamage(other);
}

void PlayerAttackCheck::ApplyDamage(Object& victim) {
    // The enemy lookup goes first and the pedestrian one second; an object that is neither is left
    // alone.
    Component* v = victims::enemy(&victim);
    if (!v) v = victims::pedestrian(&victim);
    if (!v || !victims::canBeHit(v)) return;
    victims::setCanBeHit(v);
    victims::getHit(v, damage, showBlood, activateRagdoll);
    logInfo("Player hit");
}

}  // namespace zn
