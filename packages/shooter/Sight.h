#pragma once
// The world queries the shooter kit and the game's opponents aim and look with: a line
// between two points, a thin sphere swept along a direction, and a ray. They answer with
// the object of the first solid collider hit (trigger volumes are never hit).
//
// The physics system installs the real queries when it starts (see installSightQueries);
// tests install small scripted worlds. Without an installed world nothing is ever hit,
// and the first query says so in the log.
#include <functional>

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

struct Queries {
    std::function<bool(const Vec3& from, const Vec3& to, Hit& hit)> linecast;
    std::function<bool(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, Hit& hit)> sphereCast;
    std::function<bool(const Vec3& origin, const Vec3& direction, float maxDistance, Hit& hit)> raycast;
};

// Replaces the installed queries (any left empty answer "nothing hit").
void installSightQueries(Queries q);
void clearSightQueries();

// Against the default layers (everything but "Ignore Raycast").
bool linecast(const Vec3& from, const Vec3& to, Hit& hit);
bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, Hit& hit);
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Hit& hit);

}  // namespace zn::sight
