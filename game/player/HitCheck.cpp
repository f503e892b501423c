/*
 * A touch passes through a row of checks, from the tag and the bone name to the enemy's "hitting"
 * flag and a player still alive. When all hold, the player takes damage, the hit effects play and
 * the flag is cleared.
 */
#include "game/player/HitCheck.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/player/Victims.h"
#include "packages/character/ByName.h"
#include "packages/character/ThirdPersonController.h"
#include "game/player/HitFeedback.h"

namespace zn {

void HitCheck::describe(Type<HitCheck>& t) {
    t.field("eai", &HitCheck::eai).field("HitObjectTags", &HitCheck::HitObjectTags).field("damage", &HitCheck::damage);
}
ZN_COMPONENT(HitCheck)

void HitCheck::OnTriggerEnter(Collider& other) { entered(other.object()); }

bool HitCheck::entered(Object& other) {
    if (std::find(HitObjectTags.begin(), HitObjectTags.end(), other.tag) == HitObjectTags.end()) return false;
    // Only the forearm bones of the character models punch.
    const std::string& bone = object().name;
    if (bone != "mixamorig:RightForeArm" && bone != "mixamorig:LeftForeArm") return false;
    // Failing a check leaves "hitting" set, so a touch on something else doesn't use up the punch.
    Component* ai = victims::enemy(eai);
    if (!ai || !byname::flag(ai, "hitting")) return false;
    auto* player = other.getComponent<ThirdPersonController>();
    if (!player || player->health <= 0) return false;
    player->Damage(damage);
    HitFeedback::landed(other, object().transform().position(), false);
    // Clearing the flag limits a punch to one hit: a further touch finds it false and returns
    // early.
    byname::setField(ai, "hitting", false);
    return true;
}

}  // namespace zn
