#pragma once
// What contact callbacks and casts hand to game code.
#include "engine/core/Math.h"

namespace zn {

class Collider;
class Object;
class Rigidbody;

// The other side of a collision that began in the last physics step, as seen by the
// receiver. relativeVelocity is the other side's velocity minus the receiver's, both
// from before the step; its length is the impact speed.
struct Collision {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 relativeVelocity{0};
    Vec3 point{0};
    Vec3 normal{0};  // pointing from the other side towards the receiver
};

// The first solid collider a cast met.
struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

}  // namespace zn
