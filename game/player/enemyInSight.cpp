/*
 * Adds and removes enemies in the PlayerScript's enemiesInSight list as they cross the trigger,
 * doing nothing while playerscript is unset.
 */
#include "game/player/enemyInSight.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/player/PlayerScript.h"
#include "game/player/Victims.h"

namespace zn {

void enemyInSight::describe(Type<enemyInSight>& t) { t.field("playerscript", &enemyInSight::playerscript); }
ZN_COMPONENT(enemyInSight)

void enemyInSight::OnTriggerEnter(Collider& other) { entered(other.object()); }
void enemyInSight::OnTriggerExit(Collider& other) { left(other.object()); }

void enemyInSight::entered(Object& other) {
    if (!playerscript || other.tag != "Enemy") return;
    auto& list = playerscript->enemiesInSight;
    // An enemy already listed is not added twice, for instance when several of its colliders
    // enter.
    if (std::find(list.begin(), list.end(), &other) != list.end()) return;
    Component* ai = victims::enemy(&other);
    // Requires an EnemyAI that is not dead, so the tag alone is not enough.
    if (!ai || victims::isDead(ai)) return;
    list.push_back(&other);
}

void enemyInSight::left(Object& other) {
    if (!playerscript || other.tag != "Enemy") return;
    auto& list = playerscript->enemiesInSight;
    // Removing an enemy that was never listed is harmless: the erased range is empty.
    list.erase(std::remove(list.begin(), list.end(), &other), list.end());
}

}  // namespace zn
