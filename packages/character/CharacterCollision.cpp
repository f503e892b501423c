#include "packages/character/CharacterCollision.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace zn {

namespace {

bool physicsRunning() { return Engine::exists() && Engine::current().system<PhysicsSystem>() != nullptr; }

bool ownedBy(const Object& self, const Object* o) {
    for (; o; o = o->parent())
        if (o == &self) return true;
    return false;
}

// The first hit of a sphere cast that is not part of `self`: casts from inside the
// character's own capsule step past it and go on.
bool castPastSelf(const Object& self, Vec3 origin, float radius, const Vec3& dir, float maxDistance, RaycastHit* out) {
    float travelled = 0;
    for (int i = 0; i < 4 && travelled < maxDistance; ++i) {
        RaycastHit hit;
        bool got = radius > 0 ? physics::sphereCast(origin, radius, dir, &hit, maxDistance - travelled)
                              : physics::raycast(origin, dir, &hit, maxDistance - travelled);
        if (!got) return false;
        if (!ownedBy(self, hit.object)) {
            hit.distance += travelled;
            *out = hit;
            return true;
        }
        float skip = hit.distance + 0.01f;
        origin += dir * skip;
        travelled += skip;
    }
    return false;
}

}  // namespace

GroundProbe probeGround(const Object& self, const Vec3& from, float radius, float lift, float depth) {
    GroundProbe g;
    if (!physicsRunning()) {
        // No physics in this run: the world is the open plane y = 0.
        g.hit = from.y - depth <= 0.0f;
        g.height = 0;
        return g;
    }
    Vec3 origin = from + Vec3(0, lift + radius, 0);
    RaycastHit hit;
    if (!castPastSelf(self, origin, radius, {0, -1, 0}, lift + depth, &hit)) return g;
    g.hit = true;
    g.normal = hit.normal;
    g.height = origin.y - hit.distance - radius;
    return g;
}

// How far the capsule gets along `move` before a wall, and that wall's normal.
float sweepOnce(const Object& self, const Vec3& feet, float radius, float height, const Vec3& move, Vec3* normal) {
    const float skin = 0.02f;
    float len = glm::length(move);
    if (len < 1e-5f) return 0;
    Vec3 dir = move / len;
    float allowed = len;
    // Two spheres stand for the capsule: one just above the step height, one at the chest.
    const float heights[2] = {std::min(radius + 0.35f, height * 0.5f), std::max(height - radius, radius)};
    for (float y : heights) {
        RaycastHit hit;
        if (castPastSelf(self, feet + Vec3(0, y, 0), radius, dir, len + skin, &hit) && hit.distance - skin < allowed) {
            allowed = std::max(0.0f, hit.distance - skin);
            *normal = hit.normal;
        }
    }
    return allowed;
}

Vec3 sweepCapsule(const Object& self, const Vec3& feet, float radius, float height, const Vec3& delta) {
    if (!physicsRunning()) return delta;
    float len = glm::length(delta);
    if (len < 1e-5f) return Vec3(0);
    Vec3 normal{0};
    float allowed = sweepOnce(self, feet, radius, height, delta, &normal);
    Vec3 done = delta / len * allowed;
    if (allowed >= len) return done;
    // Slide the rest along the wall, swept once more so a corner stops it too.
    Vec3 n{normal.x, 0, normal.z};
    if (glm::length(n) < 1e-4f) return done;
    n = glm::normalize(n);
    Vec3 rest = delta - done;
    rest -= n * glm::dot(rest, n);
    float restLen = glm::length(rest);
    if (restLen < 1e-5f) return done;
    Vec3 ignored{0};
    float more = sweepOnce(self, feet + done, radius, height, rest, &ignored);
    return done + rest / restLen * more;
}

float clearDistance(const Object& self, const Vec3& from, const Vec3& to, float radius) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-5f || !physicsRunning()) return len;
    RaycastHit hit;
    if (!castPastSelf(self, from, radius, d / len, len, &hit)) return len;
    return std::max(0.0f, hit.distance);
}

}  // namespace zn
