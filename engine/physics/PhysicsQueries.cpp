// Casts and overlaps of PhysicsWorld. They see solid colliders only (kQueriesHitTriggers)
// and filter by the layer of the collider hit, read at the moment of the query.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/physics/PhysicsWorldImpl.h"

#include <LinearMath/btAabbUtil2.h>

namespace zn {

namespace {

// Longest cast: "unlimited" casts stop here, far beyond any level.
constexpr float kMaxCastDistance = 100000.0f;
constexpr int kQueryMask = kQueriesHitTriggers ? kGroupAll : kGroupAllSolid;
// A batch this big is split between two threads; below it the hand-off costs more.
constexpr size_t kRaysWorthSplitting = 64;

float castLength(float maxDistance) {
    if (std::isnan(maxDistance) || maxDistance < 0) return 0;
    return std::min(maxDistance, kMaxCastDistance);
}

// Which part of a body a query touched: compound children report their index.
int partFromShapeInfo(const BodySlot& s, const btCollisionWorld::LocalShapeInfo* info) {
    if (s.parts.size() <= 1 || !info) return 0;
    const int i = info->m_triangleIndex;
    return i >= 0 && i < int(s.parts.size()) ? i : 0;
}

// Fills a hit on `obj` unless the layer mask leaves its collider out; rays and sweeps
// share this, differing only in where the hit point comes from.
bool takeHit(const PhysicsWorld::Impl& w, uint32_t layers, const btCollisionObject* obj,
             const btCollisionWorld::LocalShapeInfo* info, const btVector3& normal, bool normalInWorldSpace,
             PhysicsHit& out) {
    const int index = obj->getUserIndex();
    const BodySlot& s = w.bodies[index];
    const int part = partFromShapeInfo(s, info);
    if (!(layerBitOf(s.parts.empty() ? 0 : s.parts[part].layerValue()) & layers)) return false;
    out.body = w.idOfIndex(index);
    out.part = part;
    out.user = s.parts.empty() ? nullptr : s.parts[part].user;
    const btVector3 n = normalInWorldSpace ? normal : obj->getWorldTransform().getBasis() * normal;
    out.normal = zn3(n.normalized());
    return true;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld::Impl& w;
    uint32_t layers;
    PhysicsHit best;
    btVector3 from, to;
    RayCallback(const PhysicsWorld::Impl& world, uint32_t mask, const btVector3& f, const btVector3& t)
        : w(world), layers(mask), from(f), to(t) {
        m_collisionFilterGroup = kGroupAll;
        m_collisionFilterMask = kQueryMask;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        if (!takeHit(w, layers, r.m_collisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorldSpace, best))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best.point = zn3(from.lerp(to, r.m_hitFraction));
        return r.m_hitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld::Impl& w;
    uint32_t layers;
    PhysicsHit best;
    SweepCallback(const PhysicsWorld::Impl& world, uint32_t mask) : w(world), layers(mask) {
        m_collisionFilterGroup = kGroupAll;
        m_collisionFilterMask = kQueryMask;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        if (!takeHit(w, layers, r.m_hitCollisionObject, r.m_localShapeInfo, r.m_hitNormalLocal, normalInWorldSpace, best))
            return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        best.point = zn3(r.m_hitPointLocal);
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld::Impl& w;
    const btCollisionObject* probe;
    uint32_t layers;
    std::vector<PartRef> found;
    OverlapCallback(const PhysicsWorld::Impl& world, const btCollisionObject* p, uint32_t mask)
        : w(world), probe(p), layers(mask) {
        m_collisionFilterGroup = kGroupAll;
        m_collisionFilterMask = kQueryMask;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        if (cp.getDistance() > 0) return 0;
        const bool probeIsA = a->getCollisionObject() == probe;
        const btCollisionObject* other = probeIsA ? b->getCollisionObject() : a->getCollisionObject();
        const int index = other->getUserIndex();
        const BodySlot& s = w.bodies[index];
        int part = probeIsA ? indexB : indexA;
        if (s.parts.size() <= 1 || part < 0 || part >= int(s.parts.size())) part = 0;
        if (!(layerBitOf(s.parts.empty() ? 0 : s.parts[part].layerValue()) & layers)) return 0;
        PartRef ref{w.idOfIndex(index), part, s.parts.empty() ? nullptr : s.parts[part].user};
        for (auto& f : found)
            if (f.body == ref.body && f.part == ref.part) return 0;
        found.push_back(ref);
        return 0;
    }
};

bool usableDirection(const Vec3& d) { return std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) && glm::length(d) > 1e-8f; }

// A ray against a box in the box's own frame: the fraction of from->to where it enters
// and the face it enters through. A ray that starts inside or on the box does not hit it,
// as with Bullet's test of every other convex shape.
bool rayBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction, btVector3& normal) {
    const btVector3 d = to - from;
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < btScalar(1e-12)) {
            if (from[i] < -half[i] || from[i] > half[i]) return false;
            continue;
        }
        const btScalar inv = btScalar(1) / d[i];
        btScalar t0 = (-half[i] - from[i]) * inv, t1 = (half[i] - from[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    if (axis < 0 || !(enter > 0) || enter > 1) return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = d[axis] > 0 ? -1 : 1;
    return true;
}

// One ray through the broadphase trees. The walk is Bullet's own (dynamic tree, then the
// static one, same order), with two differences: boxes get the exact test above instead
// of the general convex cast, and subtrees beyond the closest hit so far are skipped.
// It keeps no state between calls, so several rays may be cast at once.
void castRay(const PhysicsWorld::Impl& w, const btVector3& from, const btVector3& to, RayCallback& cb) {
    btVector3 dir = to - from;
    const btScalar length = dir.length();
    if (!(length > 0)) return;
    dir /= length;
    btVector3 inv;
    for (int i = 0; i < 3; ++i) inv[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    unsigned int signs[3] = {inv[0] < 0, inv[1] < 0, inv[2] < 0};
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);

    auto visit = [&](const btDbvtNode* leaf) {
        const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
        if (!cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = obj->getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
            if (!shape->isCompound()) {
                btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), cb);
                return;
            }
            // Bullet's compound test allocates through counters that are not thread-safe:
            // one ray at a time goes through it.
            static std::mutex compoundTests;
            std::lock_guard lock(compoundTests);
            btCollisionWorld::rayTestSingle(fromT, toT, obj, shape, obj->getWorldTransform(), cb);
            return;
        }
        const btTransform& t = obj->getWorldTransform();
        btScalar fraction;
        btVector3 normal;
        if (!rayBox(t.invXform(from), t.invXform(to), static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(),
                    fraction, normal) ||
            !(fraction < cb.m_closestHitFraction))
            return;
        btCollisionWorld::LocalRayResult r(obj, nullptr, t.getBasis() * normal, fraction);
        cb.addSingleResult(r, true);
    };

    // One stack per thread, kept between rays: casting allocates nothing once it has grown.
    thread_local std::vector<const btDbvtNode*> stack;
    for (const btDbvt& tree : w.broadphase.m_sets) {
        if (!tree.m_root) continue;
        stack.clear();
        stack.push_back(tree.m_root);
        while (!stack.empty() && cb.m_closestHitFraction > 0) {
            const btDbvtNode* node = stack.back();
            stack.pop_back();
            const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
            btScalar tmin = 1;
            if (!btRayAabb2(from, inv, signs, bounds, tmin, 0, cb.m_closestHitFraction * length)) continue;
            if (node->isleaf()) {
                visit(node);
            } else {
                stack.push_back(node->childs[0]);
                stack.push_back(node->childs[1]);
            }
        }
    }
}

// One ray as raycast() casts it; `hit` is written only when it met something.
bool castOne(const PhysicsWorld::Impl& w, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             PhysicsHit* hit) {
    if (!usableDirection(direction)) return false;
    const float len = castLength(maxDistance);
    if (len <= 0) return false;
    const btVector3 from = bt(origin), to = bt(origin + glm::normalize(direction) * len);
    RayCallback cb(w, layerMask, from, to);
    castRay(w, from, to, cb);
    if (!cb.hasHit()) return false;
    cb.best.distance = cb.m_closestHitFraction * len;
    if (hit) *hit = cb.best;
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                           PhysicsHit* hit) const {
    return castOne(*impl_, origin, direction, maxDistance, layerMask, hit);
}

int PhysicsWorld::raycastBatch(std::span<const RayQuery> rays, std::span<PhysicsHit> hits) const {
    const size_t n = std::min(rays.size(), hits.size());
    auto cast = [this, rays, hits](size_t begin, size_t end) {
        int found = 0;
        for (size_t i = begin; i < end; ++i) {
            const RayQuery& r = rays[i];
            hits[i] = PhysicsHit{};
            found += castOne(*impl_, r.origin, r.direction, r.maxDistance, r.layerMask, &hits[i]);
        }
        return found;
    };
    // Every ray reads the world and writes only its own answer, so a big batch is split:
    // the first half on the query worker, the rest here. Small ones are not worth a hand-off.
    if (n < kRaysWorthSplitting) return cast(0, n);
    const size_t half = n / 2;
    int first = 0;
    impl_->queryWorker.start([&cast, &first, half] { first = cast(0, half); });
    const int second = cast(half, n);
    impl_->queryWorker.wait();
    return first + second;
}

bool PhysicsWorld::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                              uint32_t layerMask, PhysicsHit* hit) const {
    if (!usableDirection(direction)) return false;
    if (!(radius > 0) || !std::isfinite(radius)) return raycast(origin, direction, maxDistance, layerMask, hit);
    const float len = castLength(maxDistance);
    if (len <= 0) return false;
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), bt(origin));
    const btTransform to(btQuaternion::getIdentity(), bt(origin + glm::normalize(direction) * len));
    SweepCallback cb(*impl_, layerMask);
    impl_->world.convexSweepTest(&sphere, from, to, cb, 0);
    if (!cb.hasHit()) return false;
    cb.best.distance = cb.m_closestHitFraction * len;
    if (hit) *hit = cb.best;
    return true;
}

std::vector<PartRef> PhysicsWorld::overlapSphere(const Vec3& center, float radius, uint32_t layerMask) const {
    if (!(radius > 0) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(center)));
    probe.setUserIndex(-1);
    OverlapCallback cb(*impl_, &probe, layerMask);
    impl_->world.contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const PartRef& a, const PartRef& b) { return a.body != b.body ? a.body < b.body : a.part < b.part; });
    return cb.found;
}

}  // namespace zn
