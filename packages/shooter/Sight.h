#pragma once
// The world queries the shooter kit and the game's opponents aim and look with: a line
// between two points, a thin sphere swept along a direction, and a ray, against the
// default layers. Trigger volumes (vision zones) are never hit.
#include "engine/core/Math.h"

namespace zn {
class Object;
}

namespace zn::sight {

struct Hit {
    Object* object = nullptr;  // the object of the collider that was hit
    Vec3 point{0, 0, 0};
    float distance = 0;
    bool hasRigidbody = false;  // the collider belongs to a rigid body
};

bool linecast(const Vec3& from, const Vec3& to, Hit& hit);
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, Hit& hit);
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Hit& hit);

}  // namespace zn::sight
