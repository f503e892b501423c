/*
 * Picks a goal each physics step from what the AIFighter on the same object has seen, and records
 * in arrived whether it is within stopDistance. Movement then goes to an AIFollow component if
 * there is one; otherwise this code steps the object itself.
 */
#include "packages/shooter/AIInvestigation.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "packages/shooter/AIFighter.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/Peer.h"

namespace zn {

void AIInvestigation::describe(Type<AIInvestigation>& t) {
    t.field("walkSpeed", &AIInvestigation::walkSpeed)
        .field("stopDistance", &AIInvestigation::stopDistance)
        .field("arrived", &AIInvestigation::arrived);
}
ZN_COMPONENT(AIInvestigation)

void AIInvestigation::OnDisable() {
    // The follow component holds its own target field, so it has to be emptied here once
    // FixedUpdate no longer manages it.
    if (Component* follow = peer::find(object(), "AIFollow")) peer::set(follow, "target", Value(static_cast<Object*>(nullptr)));
}

void AIInvestigation::FixedUpdate() {
    if (auto* motor = object().getComponent<CharacterMotor>(); motor && !motor->isAlive) return;
    Object* player = scene() ? scene()->findWithTag("Player") : nullptr;
    if (!player) return;
    auto* fighter = object().getComponent<AIFighter>();
    // The remembered position counts only after a sighting and while the player is out of view.
    const Vec3 goal = fighter && fighter->hasSeenTarget && !fighter->canSeeTarget ? fighter->lastSeenPosition
                                                                                  : player->transform().position();
    const Vec3 me = transform().position();
    arrived = distance(me, goal) <= stopDistance;

    // On the navigation mesh when the character has a follow component; straight otherwise.
    if (Component* follow = peer::find(object(), "AIFollow")) {
        peer::set(follow, "target", Value(arrived ? nullptr : player));
        return;
    }
    if (arrived) return;
    Vec3 flat(goal.x - me.x, 0, goal.z - me.z);
    if (glm::length(flat) < 1e-4f) return;
    flat = glm::normalize(flat);
    // While the fighter sees the player it does the turning, and a second rotation here would work
    // against it.
    if (!fighter || !fighter->canSeeTarget) transform().setRotation(lookRotation(flat));
    // The heading has no vertical part, so height is kept; speed 2 over 0.02 s moves 0.04 units.
    transform().setPosition(me + flat * walkSpeed * time().deltaTime);
}

}  // namespace zn
