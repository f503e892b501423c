/*
 * Connects the component's plain fields and calls to its body in the physics world. Enabling
 * registers it with PhysicsSystem; disabling or destroying takes it out. Velocity, force and sleep
 * calls get the body through ensureBody, which may build it on the spot. While there is none,
 * velocities and instant pushes through addForce wait in the pending fields, and other forces are
 * dropped.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Object.h"
#include "engine/physics/PhysicsSystem.h"

namespace zn {

void Rigidbody::describe(Type<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* p = PhysicsSystem::get()) p->addRigidbody(this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* p = PhysicsSystem::get(); p && registered_) p->removeRigidbody(this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsSystem* p = PhysicsSystem::get(); p && registered_) p->removeRigidbody(this);
}

// Flushes the system only when the component is registered and still has no body. The result can
// still be kNoBody, so each caller has to check it.
BodyId Rigidbody::ensureBody() const {
    if (body_ == kNoBody && registered_)
        if (PhysicsSystem* p = PhysicsSystem::get()) p->flush();
    return body_;
}

Vec3 Rigidbody::velocity() const {
    BodyId b = ensureBody();
    // One flag covers both pending velocities: setting either makes both readable.
    if (b == kNoBody) return hasPendingVelocity_ ? pendingVelocity_ : Vec3(0);
    return PhysicsSystem::get()->world().velocity(b);
}

void Rigidbody::setVelocity(const Vec3& v) {
    BodyId b = ensureBody();
    if (b == kNoBody) {
        pendingVelocity_ = v;
        hasPendingVelocity_ = true;
        return;
    }
    PhysicsWorld& w = PhysicsSystem::get()->world();
    // A kinematic flag set this frame and not yet taken up still counts.
    if (isKinematic != appliedKinematic_) {
        // Has to come before the velocity is set, because only a dynamic body takes one; a body
        // just switched from kinematic would otherwise lose it.
        w.setKind(b, isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
        appliedKinematic_ = isKinematic;
    }
    w.setVelocity(b, v);
}

Vec3 Rigidbody::angularVelocity() const {
    BodyId b = ensureBody();
    if (b == kNoBody) return hasPendingVelocity_ ? pendingAngular_ : Vec3(0);
    return PhysicsSystem::get()->world().angularVelocity(b);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    BodyId b = ensureBody();
    if (b == kNoBody) {
        pendingAngular_ = w;
        hasPendingVelocity_ = true;
        return;
    }
    PhysicsSystem::get()->world().setAngularVelocity(b, w);
}

void Rigidbody::setKinematic(bool on) {
    isKinematic = on;
    BodyId b = ensureBody();
    // appliedKinematic_ is what the world was last told, so an unchanged kind costs no call.
    // Without a body only the field changes.
    if (b == kNoBody || appliedKinematic_ == on) return;
    PhysicsSystem::get()->world().setKind(b, on ? BodyKind::Kinematic : BodyKind::Dynamic);
    appliedKinematic_ = on;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (isKinematic) return;
    BodyId b = ensureBody();
    if (b == kNoBody) {
        // Not in the world yet (inactive): only instant changes can be kept.
        if (mode == ForceMode::VelocityChange) {
            pendingVelocity_ += force;
            hasPendingVelocity_ = true;
        } else if (mode == ForceMode::Impulse && mass > 0) {
            // The velocity an impulse stands for: 10 on a mass of 2 adds 5. A mass of zero or less
            // adds nothing.
            pendingVelocity_ += force / mass;
            hasPendingVelocity_ = true;
        }
        return;
    }
    PhysicsWorld& w = PhysicsSystem::get()->world();
    // isKinematic is false here, so this means the field was cleared but the world has not heard
    // of it. The body must be dynamic before it can take the force.
    if (appliedKinematic_) {
        w.setKind(b, BodyKind::Dynamic);
        appliedKinematic_ = false;
    }
    w.addForce(b, force, mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (isKinematic) return;
    if (BodyId b = ensureBody(); b != kNoBody) PhysicsSystem::get()->world().addForceAtPosition(b, force, worldPoint, mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic) return;
    if (BodyId b = ensureBody(); b != kNoBody) PhysicsSystem::get()->world().addTorque(b, torque, mode);
}

void Rigidbody::movePosition(const Vec3& position) {
    // Makes no call to the world itself; the new pose goes in through the transform.
    transform().setPosition(position);
}

bool Rigidbody::isSleeping() const {
    BodyId b = ensureBody();
    // Without a body the answer is false, not asleep.
    return b != kNoBody && PhysicsSystem::get()->world().sleeping(b);
}

void Rigidbody::wakeUp() {
    if (BodyId b = ensureBody(); b != kNoBody) PhysicsSystem::get()->world().wakeUp(b);
}

ZN_COMPONENT(Rigidbody)

}  // namespace zn
