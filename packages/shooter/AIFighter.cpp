/*
 * Runs one look, turn and fire pass per physics step against the object tagged Player. Each test
 * that fails ends the pass, so turning needs sight and firing needs the turn to have come close
 * enough. What it sees is left in canSeeTarget, hasSeenTarget and lastSeenPosition, which
 * AIInvestigation reads to choose where to walk. The shot itself is left to ShooterWeapon, which
 * keeps its own firing interval.
 */
#include "packages/shooter/AIFighter.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "packages/shooter/CharacterMotor.h"
#include "packages/shooter/Peer.h"
#include "packages/shooter/ShooterWeapon.h"
#include "packages/shooter/Sight.h"

namespace zn {

void AIFighter::describe(Type<AIFighter>& t) {
    t.field("sightRange", &AIFighter::sightRange)
        .field("fireRange", &AIFighter::fireRange)
        .field("aimTolerance", &AIFighter::aimTolerance)
        .field("turnSpeed", &AIFighter::turnSpeed)
        .field("eyeHeight", &AIFighter::eyeHeight)
        .field("chestHeight", &AIFighter::chestHeight)
        .field("weapon", &AIFighter::weapon)
        .field("canSeeTarget", &AIFighter::canSeeTarget)
        .field("hasSeenTarget", &AIFighter::hasSeenTarget)
        .field("lastSeenPosition", &AIFighter::lastSeenPosition);
}
ZN_COMPONENT(AIFighter)

void AIFighter::Awake() {
    motor_ = object().getComponent<CharacterMotor>();
    // A weapon set beforehand is kept; otherwise the object and its children are searched.
    if (!weapon) weapon = object().getComponentInChildren<ShooterWeapon>(true);
}

Object* AIFighter::findTarget() const { return scene() ? scene()->findWithTag("Player") : nullptr; }

bool AIFighter::inSight(Object& target) const {
    const Vec3 eye = transform().position() + Vec3(0, eyeHeight, 0);
    const Vec3 chest = target.transform().position() + Vec3(0, chestHeight, 0);
    sight::Hit hit;
    // A line that meets nothing counts as not seen, so the target needs a collider that the query
    // can hit.
    if (!sight::linecast(eye, chest, hit) || !hit.object) return false;
    // The collider may sit on a child of the target, such as a body part.
    return hit.object == &target || hit.object->transform().isChildOf(target.transform());
}

void AIFighter::OnDisable() {
    canSeeTarget = false;
    peer::call(peer::find(object(), "Animator"), "SetBool", {"Aim", false});
}

void AIFighter::FixedUpdate() {
    // Cleared before the early returns, so a dead fighter or a lost target never leaves it true.
    canSeeTarget = false;
    if (motor_ && !motor_->isAlive) return;
    Object* target = findTarget();
    if (!target) return;
    const Vec3 me = transform().position();
    const Vec3 there = target->transform().position();
    if (distance(me, there) > sightRange || !inSight(*target)) return;
    canSeeTarget = hasSeenTarget = true;
    lastSeenPosition = there;

    // Turn about the vertical axis, at a rate a player can outrun.
    Vec3 flat(there.x - me.x, 0, there.z - me.z);
    // A target straight above or below gives no heading to turn to.
    if (glm::length(flat) < 1e-4f) return;
    const float have = toEulerDegrees(transform().rotation()).y;
    const float goal = toEulerDegrees(lookRotation(glm::normalize(flat))).y;
    // At 180 degrees per second a 0.02 s step allows 3.6 degrees. A turnSpeed of zero or less
    // allows a full circle, so the turn is instant.
    const float step = turnSpeed > 0 ? turnSpeed * time().deltaTime : 360.0f;
    const float delta = std::clamp(deltaAngle(have, goal), -step, step);
    transform().setRotation(eulerDegrees(Vec3(0, have + delta, 0)));

    // Without a motor the character counts as equipped.
    const bool equipped = !motor_ || motor_->isEquipped;
    peer::call(peer::find(object(), "Animator"), "SetBool", {"Aim", equipped});
    // Measured after this step's turn: 20 degrees off less 3.6 leaves 16.4, which is over a
    // tolerance of 6, so it holds fire.
    const float offAim = std::abs(deltaAngle(have + delta, goal));
    if (equipped && weapon && distance(me, there) <= fireRange && offAim <= aimTolerance) {
        // Asked before Fire(), which restarts the interval, so the animation is triggered only for
        // a shot that goes off.
        if (weapon->ready()) peer::call(peer::find(object(), "Animator"), "SetTrigger", {"Fire"});
        weapon->Fire();
    }
}

}  // namespace zn
