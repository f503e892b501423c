/*
 * Forwards the three queries to the physics engine and copies each result into the kit's own Hit,
 * which keeps RaycastHit out of the header.
 */
#include "packages/shooter/Sight.h"

#include "engine/physics/Physics.h"

namespace zn::sight {

namespace {
// On a miss the caller's Hit is left untouched.
bool take(bool found, const RaycastHit& h, Hit& hit) {
    if (!found) return false;
    hit.object = h.object;
    hit.point = h.point;
    hit.distance = h.distance;
    hit.hasRigidbody = h.rigidbody != nullptr;
    return true;
}
}  // namespace

bool linecast(const Vec3& from, const Vec3& to, Hit& hit) {
    RaycastHit h;
    // h is passed by reference, so take() reads it after the query has filled it.
    return take(physics::linecast(from, to, &h), h, hit);
}

bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, Hit& hit) {
    RaycastHit h;
    return take(physics::sphereCast(origin, radius, direction, &h, maxDistance), h, hit);
}

bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, Hit& hit) {
    RaycastHit h;
    return take(physics::raycast(origin, direction, &h, maxDistance), h, hit);
}

}  // namespace zn::sight
