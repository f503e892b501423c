#pragma once
// Reading a collision the way the opponents' contact rules need it.
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace zn::actors {

// How fast the other side's rigid body moved into the contact, in units per second.
// The collision carries the velocities from before the step (after it a car stopped by
// the body would read as standing), relative to the receiver: adding the receiver's own
// velocity back gives the other body's speed.
inline float otherBodySpeed(const Collision& c, Object& receiver) {
    if (!c.rigidbody) return 0;
    Vec3 own{0, 0, 0};
    if (auto* rb = receiver.getComponent<Rigidbody>()) own = rb->velocity();
    return glm::length(c.relativeVelocity + own);
}

}  // namespace zn::actors
