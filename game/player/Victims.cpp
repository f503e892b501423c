/*
 * Wraps the by-name component calls, so the player's attack code needs no headers of the enemy,
 * car or prop classes. The type and member names here are plain strings, so renaming one on the
 * other side is not caught by the compiler.
 */
#include "game/player/Victims.h"

#include "packages/character/ByName.h"

namespace zn::victims {

Component* enemy(const Object* o) { return byname::component(o, "EnemyAI"); }
Component* pedestrian(const Object* o) { return byname::component(o, "NPCScript"); }
Component* car(const Object* o) { return byname::component(o, "CarScript"); }
Component* prop(const Object* o) { return byname::component(o, "PropHealth"); }

Component* carAbove(const Object* o) {
    // Starts with the object itself, so a hit on a wheel below the car's root still finds the car.
    for (; o; o = o->parent())
        if (Component* c = car(o)) return c;
    return nullptr;
}

int health(const Object* o, int fallback) {
    return int(byname::number(byname::component(o, "HealthManager"), "health", fallback));
}

bool getHit(Component* victim, int damage, bool showBlood, bool activateRagdoll) {
    return byname::call(victim, "GetHit", {damage, showBlood, activateRagdoll});
}

// The last argument is the default: a victim without the flag counts as hittable, and below as not
// dead.
bool canBeHit(Component* victim) { return byname::flag(victim, "canBeHit", true); }
void setCanBeHit(Component* victim) { byname::call(victim, "SetCanBeHit"); }
bool isDead(Component* victim) { return byname::flag(victim, "isDead", false); }

}  // namespace zn::victims
