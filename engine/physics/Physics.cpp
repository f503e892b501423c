/*
 * Answers game code's casts and overlaps by passing them to the physics world and turning the body
 * and part ids it returns into colliders. A query first flushes the physics system, so it must be
 * called where that is allowed. Without a physics system every query finds nothing. raycast() is a
 * batch of one and linecast() goes through raycast(), so the three share one path.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace zn::physics {

namespace {

// Returns false when the ids lead to no collider, which callers count as a miss; `out` is then
// left as it was.
bool fill(PhysicsSystem& ps, const PhysicsHit& h, RaycastHit* out) {
    Collider* c = ps.colliderOf(h.body, h.part);
    if (!c) return false;
    if (out) {
        out->collider = c;
        out->object = &c->object();
        out->rigidbody = c->attachedRigidbody();
        out->point = h.point;
        out->normal = h.normal;
        out->distance = h.distance;
    }
    return true;
}

}  // namespace

bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, uint32_t layerMask) {
    RaycastHit h;
    const RayCommand ray{origin, direction, maxDistance, layerMask};
    const bool got = raycastBatch({&ray, 1}, {&h, 1}) > 0;
    // On a miss the caller's struct keeps its old contents.
    if (got && hit) *hit = h;
    return got;
}

int raycastBatch(std::span<const RayCommand> rays, std::span<RaycastHit> hits) {
    const size_t n = std::min(rays.size(), hits.size());
    // Cleared before the early return, so old hits never survive, even without a physics system.
    for (size_t i = 0; i < n; ++i) hits[i] = RaycastHit{};
    PhysicsSystem* ps = PhysicsSystem::get();
    if (!ps || n == 0) return 0;
    ps->flush();
    // Kept between calls: a batch allocates nothing once these have grown to its size.
    thread_local std::vector<RayQuery> queries;
    thread_local std::vector<PhysicsHit> found;
    // Resized to exactly n, because the whole vectors are passed on and a larger earlier batch
    // would leave extra rays in them.
    queries.resize(n);
    found.resize(n);
    for (size_t i = 0; i < n; ++i) queries[i] = {rays[i].origin, rays[i].direction, rays[i].maxDistance, rays[i].layerMask};
    ps->world().raycastBatch(queries, found);
    int count = 0;
    for (size_t i = 0; i < n; ++i)
        if (found[i].body != kNoBody && fill(*ps, found[i], &hits[i])) ++count;
    return count;
}

bool linecast(const Vec3& from, const Vec3& to, RaycastHit* hit, uint32_t layerMask) {
    const Vec3 d = to - from;
    const float len = glm::length(d);
    // Points this close give no usable direction, and equal ones would divide by zero.
    if (len <= 1e-6f) return false;
    // From (0, 0, 0) to (0, 3, 4) this casts along (0, 0.6, 0.8) for at most 5.
    return raycast(from, d / len, hit, len, layerMask);
}

bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* hit, float maxDistance,
                uint32_t layerMask) {
    PhysicsSystem* ps = PhysicsSystem::get();
    if (!ps) return false;
    ps->flush();
    PhysicsHit h;
    return ps->world().sphereCast(origin, radius, direction, maxDistance, layerMask, &h) && fill(*ps, h, hit);
}

std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask) {
    std::vector<Collider*> out;
    PhysicsSystem* ps = PhysicsSystem::get();
    if (!ps) return out;
    ps->flush();
    for (const PartRef& r : ps->world().overlapSphere(center, radius, layerMask))
        if (Collider* c = ps->colliderOf(r.body, r.part)) out.push_back(c);
    return out;
}

}  // namespace zn::physics
