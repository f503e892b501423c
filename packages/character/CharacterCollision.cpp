#include "packages/character/CharacterCollision.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Shapes.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

namespace {

bool physicsRunning() { return Engine::exists() && Engine::current().system<PhysicsSystem>() != nullptr; }

bool ownedBy(const Object& self, const Object* o) {
    for (; o; o = o->parent())
        if (o == &self) return true;
    return false;
}

// A character's own colliders, or one whose capsule a cast should pass through.
using PassesThrough = bool (*)(const Object& self, const Collider* collider, const Object* hit);

bool onlySelf(const Object& self, const Collider*, const Object* hit) { return ownedBy(self, hit); }

bool selfOrCharacter(const Object& self, const Collider* collider, const Object* hit) {
    return ownedBy(self, hit) || (collider && collider->isTrigger) || isCharacter(hit);
}

// The first hit of a sphere cast that does not pass through: casts from inside a capsule
// step past it and go on. A few steps cover the asking character plus a crowd around it.
bool castPast(const Object& self, PassesThrough passes, Vec3 origin, float radius, const Vec3& dir, float maxDistance,
              RaycastHit* out) {
    float travelled = 0;
    for (int i = 0; i < 8 && travelled < maxDistance; ++i) {
        RaycastHit hit;
        bool got = radius > 0 ? physics::sphereCast(origin, radius, dir, &hit, maxDistance - travelled)
                              : physics::raycast(origin, dir, &hit, maxDistance - travelled);
        if (!got) return false;
        if (!passes(self, hit.collider, hit.object)) {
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

bool selfOrCharacterBody(const Object& self, const Collider*, const Object* hit) {
    return ownedBy(self, hit) || isCharacter(hit);
}

bool castPastSelf(const Object& self, Vec3 origin, float radius, const Vec3& dir, float maxDistance, RaycastHit* out) {
    return castPast(self, onlySelf, origin, radius, dir, maxDistance, out);
}

// The object a character's own body capsule sits on: the character itself, not a limb.
bool isCharacterRoot(const Object& o) {
    return o.compareTag("Player") || o.compareTag("Enemy") || o.compareTag("NPC") ||
           o.getComponent<ThirdPersonController>() || o.getComponent<NavMeshAgent>();
}

// A standing character seen from above: the circle of its body capsule.
struct Standing {
    Vec3 center;  // y: its feet
    float radius;
    float top;
};

float clearAlong(const Object& self, PassesThrough passes, const Vec3& from, const Vec3& to, float radius) {
    Vec3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-5f || !physicsRunning()) return len;
    RaycastHit hit;
    if (!castPast(self, passes, from, radius, d / len, len, &hit)) return len;
    return std::max(0.0f, hit.distance);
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
        if (castPast(self, selfOrCharacterBody, feet + Vec3(0, y, 0), radius, dir, len + skin, &hit) &&
            hit.distance - skin < allowed) {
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

namespace {

std::vector<Standing> charactersAround(const Object& self, const Vec3& feet, float height, float reach) {
    std::vector<Standing> out;
    for (Collider* c : physics::overlapSphere(feet + Vec3(0, height * 0.5f, 0), std::max(reach, height * 0.5f))) {
        auto* capsule = dynamic_cast<CapsuleCollider*>(c);
        if (!capsule || capsule->isTrigger || !capsule->isActiveAndEnabled()) continue;
        const Object& o = capsule->object();
        if (ownedBy(self, &o) || !isCharacterRoot(o)) continue;
        const Shape sh = capsule->scaledShape();
        const Transform& t = capsule->transform();
        const Vec3 center = t.position() + t.rotation() * sh.center;
        out.push_back({Vec3(center.x, t.position().y, center.z), sh.radius, center.y + sh.height * 0.5f});
    }
    return out;
}

}  // namespace

Vec3 keepClearOfCharacters(const Object& self, const Vec3& feet, float radius, float height, const Vec3& delta,
                           float easeOut) {
    if (!physicsRunning()) return delta;
    const Vec3 flatDelta(delta.x, 0, delta.z);
    const float maxOther = 1.0f;  // no character is wider than this
    const std::vector<Standing> around =
        charactersAround(self, feet, height, radius + glm::length(flatDelta) + std::max(0.0f, easeOut) + maxOther);
    if (around.empty()) return delta;
    Vec3 to = feet + flatDelta;
    // A few rounds settle a move between two characters standing close together.
    for (int round = 0; round < 3; ++round) {
        bool moved = false;
        for (const Standing& s : around) {
            if (s.top < feet.y + 0.2f || s.center.y > feet.y + height - 0.2f) continue;  // above or below us
            const float reach = radius + s.radius;
            const float was = glm::length(Vec3(feet.x - s.center.x, 0, feet.z - s.center.z));
            // Already inside: the edge comes nearer by easeOut at most.
            const float keep = std::min(reach, was + std::max(0.0f, easeOut));
            Vec3 away(to.x - s.center.x, 0, to.z - s.center.z);
            const float dist = glm::length(away);
            if (dist >= keep - 1e-5f) continue;
            if (dist > 1e-4f) away /= dist;
            else if (was > 1e-4f) away = Vec3(feet.x - s.center.x, 0, feet.z - s.center.z) / was;
            else away = Vec3(0, 0, -1);
            to = Vec3(s.center.x + away.x * keep, to.y, s.center.z + away.z * keep);
            moved = true;
        }
        if (!moved) break;
    }
    return Vec3(to.x - feet.x, delta.y, to.z - feet.z);
}

bool isCharacter(const Object* o) {
    for (; o; o = o->parent()) {
        if (o->compareTag("Player") || o->compareTag("Enemy") || o->compareTag("NPC")) return true;
        if (o->getComponent<ThirdPersonController>() || o->getComponent<NavMeshAgent>()) return true;
    }
    return false;
}

float clearDistance(const Object& self, const Vec3& from, const Vec3& to, float radius) {
    return clearAlong(self, onlySelf, from, to, radius);
}

float viewClearDistance(const Object& self, const Vec3& from, const Vec3& to, float radius) {
    return clearAlong(self, selfOrCharacter, from, to, radius);
}

}  // namespace zn
