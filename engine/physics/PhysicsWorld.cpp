/*
 * Wraps a Bullet world behind integer ids, each naming a reusable slot that holds the Bullet
 * object, its shapes and the pointers of its users. Changes to shape, kind or mobility take the
 * object out of Bullet, alter it and put it back, because Bullet fixes its filter group and
 * contact records on entry. A step notes who is awake and how fast, runs Bullet once, then turns
 * its contact records into sorted lists of pairs. Comparing those lists with the previous step's
 * yields contact begins and the enter, stay and exit events. The pair lists must stay sorted
 * between steps, since binary searches and merges rely on it.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace zn {

namespace {

// Mobility matters for triggers alone. Bullet reads the group when an object is added, so a change
// of kind or mobility takes effect only through extract and insert.
int groupOf(const BodySlot& s) {
    switch (s.kind) {
        case BodyKind::Dynamic: return kGroupDynamic;
        case BodyKind::Kinematic: return kGroupKinematic;
        case BodyKind::Static: return kGroupStatic;
        case BodyKind::Trigger: return s.mobile ? kGroupMobileTrigger : kGroupStaticTrigger;
    }
    return kGroupStatic;
}

// Bullet pairs two objects only when each one's mask holds the other's group, so these rows must
// agree in both directions. Static and kinematic bodies leave each other out and make no pair,
// while a static trigger and a kinematic body list each other and do.
int maskOf(int group) {
    switch (group) {
        case kGroupDynamic: return kGroupAll;
        case kGroupStatic: return kGroupDynamic | kGroupMobileTrigger;
        case kGroupKinematic: return kGroupDynamic | kGroupStaticTrigger | kGroupMobileTrigger;
        case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupMobileTrigger;
        case kGroupMobileTrigger: return kGroupAll;
    }
    return kGroupAll;
}

// Sizes that would break the narrowphase become small positive ones.
float positive(float v) { return std::isfinite(v) && v > 1e-4f ? v : 1e-4f; }

}  // namespace

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Sleeping and static bodies keep their bounds; whoever moves one refreshes it.
    world.setForceUpdateAllAabbs(false);
}

// Returns null for a negative id, an index past the end, a dead slot or an old generation. The
// last check is what makes an id kept after removeBody fail even when its index has been given to
// a new body.
BodySlot* PhysicsWorld::Impl::body(BodyId id) {
    if (id < 0) return nullptr;
    int i = indexOf(id);
    if (i >= int(bodies.size()) || !bodies[i].alive || makeId(i, bodies[i].generation) != id) return nullptr;
    return &bodies[i];
}
const BodySlot* PhysicsWorld::Impl::body(BodyId id) const { return const_cast<Impl*>(this)->body(id); }

// --- shapes ---------------------------------------------------------------------------

namespace {

// A flat box stays usable: half extents of (1, 0, 1) become (1, 0.0001, 1).
std::unique_ptr<btCollisionShape> boxShape(const Shape& sh) {
    return std::make_unique<btBoxShape>(
        btVector3(positive(sh.halfExtents.x), positive(sh.halfExtents.y), positive(sh.halfExtents.z)));
}

// The height includes both round ends. Radius 0.5 and height 2 leave a straight part of 1; height
// 0.8 would leave -0.2, so it becomes 0 and the capsule is a plain ball of radius 0.5.
std::unique_ptr<btCollisionShape> capsuleShape(const Shape& sh) {
    const float r = positive(sh.radius);
    const float cyl = std::max(0.0f, sh.height - 2 * r);  // Bullet wants the straight part only
    if (sh.direction == 0) return std::make_unique<btCapsuleShapeX>(r, cyl);
    if (sh.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, cyl);
    // Directions other than 0 and 2 end up along Y.
    return std::make_unique<btCapsuleShape>(r, cyl);
}

// What a mesh collider with nothing to collide with becomes.
std::unique_ptr<btCollisionShape> smallBoxInstead(const char* fault) {
    logWarn("physics: a mesh collider ", fault, "; using a small box instead");
    return std::make_unique<btBoxShape>(btVector3(0.01f, 0.01f, 0.01f));
}

// The scale is baked into the copied points, so the Bullet shape needs no scaling of its own. The
// mesh must not be null; meshShape checks that first.
std::vector<btVector3> scaledVertices(const Shape& sh) {
    std::vector<btVector3> verts;
    verts.reserve(sh.mesh->vertices.size());
    for (const Vec3& v : sh.mesh->vertices) verts.push_back(bt(v * sh.meshScale));
    return verts;
}

// Moving bodies and volumes need a convex shape: the hull of the points.
std::unique_ptr<btCollisionShape> hullShape(const std::vector<btVector3>& verts) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update for each point, so recalcLocalAabb has to follow
    // the loop or the hull would keep outdated bounds.
    for (auto& v : verts) hull->addPoint(v, false);
    hull->recalcLocalAabb();
    return hull;
}

// The mesh's triangles, without those whose indices point past the vertices.
std::vector<int> validTriangles(const Shape& sh, size_t vertexCount) {
    std::vector<int> idx;
    const std::vector<uint32_t>& in = sh.mesh->indices;
    // An incomplete triangle at the end is dropped: 7 indices give the triangles starting at 0 and
    // 3. Adding to i avoids the wrap that size() - 2 would have on a list shorter than two.
    for (size_t i = 0; i + 2 < in.size(); i += 3) {
        const uint32_t a = in[i], b = in[i + 1], c = in[i + 2];
        // One bad index discards the whole triangle, which keeps the remaining indices in groups
        // of three.
        if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
        idx.insert(idx.end(), {int(a), int(b), int(c)});
    }
    return idx;
}

// Bullet's triangle mesh reads the body's own copies of vertices and indices.
std::unique_ptr<btCollisionShape> triangleMeshShape(BodySlot& s, std::vector<btVector3> verts, std::vector<int> idx) {
    // Bullet keeps bare pointers into these buffers, so the slot takes the vectors over before
    // their addresses are read. A later mesh part may make the outer lists grow, but the inner
    // vectors' buffers stay where they are.
    s.meshVertices.push_back(std::move(verts));
    s.meshIndices.push_back(std::move(idx));
    auto& V = s.meshVertices.back();
    auto& I = s.meshIndices.back();
    // The arguments are counts, data pointers and strides in bytes. Reading V[0] needs at least
    // one vertex, and dividing by three needs whole triangles; meshShape and validTriangles see to
    // both.
    auto array = std::make_unique<btTriangleIndexVertexArray>(int(I.size() / 3), I.data(), 3 * int(sizeof(int)), int(V.size()),
                                                              &V[0].m_floats[0], int(sizeof(btVector3)));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    // The shape refers to the array without owning it, so the array must live in the slot as long
    // as the shape does.
    s.meshArrays.push_back(std::move(array));
    return mesh;
}

std::unique_ptr<btCollisionShape> meshShape(BodySlot& s, const Shape& sh) {
    if (!sh.mesh || sh.mesh->indices.size() < 3 || sh.mesh->vertices.empty()) return smallBoxInstead("has no triangles");
    std::vector<btVector3> verts = scaledVertices(sh);
    // The kind must already be set in the slot, since it selects the shape. This comes before the
    // index check because a hull uses the points alone: a mesh with bad indices still gives a
    // dynamic body its hull.
    if (s.kind == BodyKind::Dynamic || s.kind == BodyKind::Trigger) return hullShape(verts);
    std::vector<int> idx = validTriangles(sh, verts.size());
    if (idx.empty()) return smallBoxInstead("has only out-of-range indices");
    return triangleMeshShape(s, std::move(verts), std::move(idx));
}

std::unique_ptr<btCollisionShape> childShapeOf(BodySlot& s, const Shape& sh) {
    switch (sh.type) {
        case ShapeType::Box: return boxShape(sh);
        case ShapeType::Sphere: return std::make_unique<btSphereShape>(positive(sh.radius));
        case ShapeType::Capsule: return capsuleShape(sh);
        case ShapeType::Mesh: return meshShape(s, sh);
    }
    return nullptr;
}

// Bullet's shapes point at each other without owning anything, so the holders go before what they
// refer to: the compound, then its children, then the mesh arrays and last the vertices and
// indices. The false turns off the compound's own bounds tree, and the count only reserves room.
void clearShape(BodySlot& s, size_t partCount) {
    s.compound = std::make_unique<btCompoundShape>(false, int(partCount));
    s.childShapes.clear();
    s.meshArrays.clear();
    s.meshVertices.clear();
    s.meshIndices.clear();
    s.parts.clear();
}

// The compound, childShapes and parts grow together, so one part number means the same entry in
// all three. Skipping a part in just one of them would make partUser answer with the wrong user.
void addPart(BodySlot& s, const BodyPart& p) {
    std::unique_ptr<btCollisionShape> child = childShapeOf(s, p.shape);
    btTransform local(bt(glm::normalize(p.shape.rotation)), bt(p.shape.center));
    s.compound->addChildShape(local, child.get());
    s.childShapes.push_back(std::move(child));
    s.parts.push_back({p.user, p.layer});
}

// The compound, or its only child when that sits at the body's origin (see BodySlot::shape).
btCollisionShape* collisionShapeOf(const BodySlot& s, const std::vector<BodyPart>& parts) {
    // The comparison is exact. A lone box centred at (0, 1, 0) needs the compound, since only that
    // can hold the offset. With no parts the empty compound is used.
    if (parts.size() == 1 && parts[0].shape.center == Vec3(0) && glm::normalize(parts[0].shape.rotation) == Quat(1, 0, 0, 0))
        return s.childShapes[0].get();
    return s.compound.get();
}

}  // namespace

// Set the slot's kind before calling this. For a body that already has an object, the caller must
// extract it first and then give it the new s.shape, as setParts does.
void PhysicsWorld::Impl::buildShape(BodySlot& s, const std::vector<BodyPart>& parts) {
    clearShape(s, parts.size());
    for (const BodyPart& p : parts) addPart(s, p);
    s.shape = collisionShapeOf(s, parts);
}

void PhysicsWorld::Impl::insert(BodySlot& s) {
    const int group = groupOf(s);
    // The flag keeps each index in the list once, however often a body is put back before the next
    // step. The index is read from the object, so addBody has to store it there before inserting.
    if (!s.reinserted) {
        s.reinserted = true;
        reinserted.push_back(s.object->getUserIndex());
    }
    if (btRigidBody* rb = s.rigid()) {
        world.addRigidBody(rb, group, maskOf(group));
        // addRigidBody resets gravity for dynamic bodies.
        if (s.dynamicRigid() && !s.useGravity) rb->setGravity(btVector3(0, 0, 0));
    } else {
        world.addCollisionObject(s.object.get(), group, maskOf(group));
    }
}

// Removing an object also discards Bullet's contact records for it. That is why insert marks the
// slot: until the body is active again, missing records don't mean that it stopped touching.
void PhysicsWorld::Impl::extract(BodySlot& s) {
    if (btRigidBody* rb = s.rigid()) world.removeRigidBody(rb);
    else world.removeCollisionObject(s.object.get());
}

// No exit is reported for the dropped pairs. Erasing keeps the order of what remains, so both
// lists stay sorted.
void PhysicsWorld::Impl::forgetPairsOf(int index) {
    auto involves = [index](const PairKey& k) { return indexOf(k.a) == index || indexOf(k.b) == index; };
    std::erase_if(touching, involves);
    std::erase_if(overlaps, involves);
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Constraints and actions first, then bodies, before Bullet's world goes.
    for (auto& v : impl_->vehicles)
        if (v.alive) impl_->world.removeAction(v.vehicle.get());
    for (auto& j : impl_->joints)
        if (j.alive) impl_->world.removeConstraint(j.constraint.get());
    for (auto& b : impl_->bodies)
        if (b.alive) impl_->extract(b);
}

BodyId PhysicsWorld::addBody(const BodyDesc& desc) {
    Impl& w = *impl_;
    int index;
    // The most recently freed slot is reused first. If the body at index 3 is removed and another
    // added, the new one sits at 3 as well, but its generation is one higher and the old id no
    // longer matches.
    if (!w.freeBodies.empty()) {
        index = w.freeBodies.back();
        w.freeBodies.pop_back();
    } else {
        index = int(w.bodies.size());
        w.bodies.emplace_back();
    }
    BodySlot& s = w.bodies[index];
    s.alive = true;
    ++w.aliveBodies;
    s.kind = desc.kind;
    s.mobile = desc.mobile;
    s.useGravity = desc.useGravity;
    s.user = desc.user;
    // Zero, negative, infinite and NaN masses become 1. The value is kept for other kinds too,
    // because setKind uses it if the body later turns dynamic; the warning is for those that are
    // dynamic now.
    s.mass = std::isfinite(desc.mass) && desc.mass > 0 ? desc.mass : 1.0f;
    if (desc.kind == BodyKind::Dynamic && !(std::isfinite(desc.mass) && desc.mass > 0))
        logWarn("physics: a rigid body has mass ", desc.mass, "; using 1");
    std::vector<BodyPart> parts = desc.parts;
    // A trigger has a single part, which lets the contact code write part 0 for its side of a
    // pair.
    if (desc.kind == BodyKind::Trigger && parts.size() > 1) parts.resize(1);
    w.buildShape(s, parts);

    btTransform pose(bt(glm::normalize(desc.rotation)), bt(desc.position));
    if (desc.kind == BodyKind::Trigger) {
        // A trigger is a plain collision object, so rigid() finds nothing on it and calls about
        // mass, velocity or force pass it by. The flag leaves contact points in place, which the
        // overlap test reads, but stops them from pushing.
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape);
        s.object->setWorldTransform(pose);
        s.object->setCollisionFlags(s.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        const bool dynamic = desc.kind == BodyKind::Dynamic;
        btVector3 inertia(0, 0, 0);
        // Without parts the inertia stays zero, which Bullet takes as a body that torque cannot
        // turn.
        if (dynamic && !s.parts.empty()) s.shape->calculateLocalInertia(s.mass, inertia);
        // Mass 0 is Bullet's sign for a body that forces don't move. With no motion state given,
        // poses are written to and read from the object itself.
        btRigidBody::btRigidBodyConstructionInfo info(dynamic ? s.mass : 0.0f, nullptr, s.shape, inertia);
        info.m_startWorldTransform = pose;
        info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
        info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
        auto rb = std::make_unique<btRigidBody>(info);
        if (desc.kind == BodyKind::Kinematic) {
            rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must not fall asleep, or Bullet would stop updating its bounds and
            // contacts when it is moved again.
            rb->setActivationState(DISABLE_DEACTIVATION);
        }
        s.object = std::move(rb);
    }
    // Friction and bounce of the body: the first part's material.
    if (!desc.parts.empty()) {
        s.object->setFriction(desc.parts[0].material.friction);
        s.object->setRestitution(desc.parts[0].material.restitution);
    }
    // This number is the way back from a Bullet contact record to the slot. It has to be set
    // before insert, which reads it.
    s.object->setUserIndex(index);
    w.insert(s);
    return Impl::makeId(index, s.generation);
}

void PhysicsWorld::removeBody(BodyId id) {
    Impl& w = *impl_;
    BodySlot* s = w.body(id);
    if (!s) return;
    // Vehicles and joints refer to the Bullet body, so they must go while it still exists.
    for (int i = 0; i < int(w.vehicles.size()); ++i)
        if (w.vehicles[i].alive && w.vehicles[i].chassis == id) removeVehicle(Impl::makeId(i, w.vehicles[i].generation));
    for (int i = 0; i < int(w.joints.size()); ++i)
        if (w.joints[i].alive && (w.joints[i].parent == id || w.joints[i].child == id))
            removeJoint(Impl::makeId(i, w.joints[i].generation));
    const int index = Impl::indexOf(id);
    // The object leaves the world before it is destroyed, and it is destroyed before the shapes it
    // points to.
    w.extract(*s);
    w.forgetPairsOf(index);
    s->object.reset();
    s->compound.reset();
    s->childShapes.clear();
    s->meshArrays.clear();
    s->meshVertices.clear();
    s->meshIndices.clear();
    s->parts.clear();
    s->alive = false;
    --w.aliveBodies;
    s->user = nullptr;
    // Raising the generation makes the ids held elsewhere fail from now on, before the index is
    // offered for reuse.
    s->generation++;
    w.freeBodies.push_back(index);
}

bool PhysicsWorld::valid(BodyId id) const { return impl_->body(id) != nullptr; }
// An unknown id reads as Static, so use valid() where the difference matters.
BodyKind PhysicsWorld::kind(BodyId id) const {
    auto* s = impl_->body(id);
    return s ? s->kind : BodyKind::Static;
}
void* PhysicsWorld::user(BodyId id) const {
    auto* s = impl_->body(id);
    return s ? s->user : nullptr;
}
// Returns null for a removed body and for a part number out of range, including -1.
// PhysicsSystem::colliderOf relies on this when a part has gone since the contact was recorded.
void* PhysicsWorld::partUser(BodyId id, int part) const {
    auto* s = impl_->body(id);
    return s && part >= 0 && part < int(s->parts.size()) ? s->parts[part].user : nullptr;
}
int PhysicsWorld::partCount(BodyId id) const {
    auto* s = impl_->body(id);
    return s ? int(s->parts.size()) : 0;
}
// Counted by addBody and removeBody, not by walking the slots. PhysicsSystem::flush takes zero as
// leave to replace the whole world.
int PhysicsWorld::bodyCount() const { return impl_->aliveBodies; }
int PhysicsWorld::awakeBodyCount() const {
    int n = 0;
    for (const BodySlot& b : impl_->bodies) n += b.alive && b.dynamicRigid() && b.object->isActive();
    return n;
}
int PhysicsWorld::contactRecordCount() const { return impl_->dispatcher.getNumManifolds(); }

// Swaps the shapes while keeping the id, pose and velocity. Surviving parts are recognised by
// their user pointer, so their contacts don't begin again just because the numbering changed.
void PhysicsWorld::setParts(BodyId id, const std::vector<BodyPart>& parts) {
    Impl& w = *impl_;
    BodySlot* s = w.body(id);
    if (!s) return;
    w.extract(*s);
    std::vector<void*> oldUsers;
    for (auto& p : s->parts) oldUsers.push_back(p.user);
    // The object still points to the old shape until setCollisionShape below, so these locals keep
    // the old shapes alive until the function returns.
    auto oldCompound = std::move(s->compound);
    auto oldChildren = std::move(s->childShapes);
    auto oldArrays = std::move(s->meshArrays);
    std::vector<BodyPart> p = parts;
    if (s->kind == BodyKind::Trigger && p.size() > 1) p.resize(1);
    w.buildShape(*s, p);
    s->object->setCollisionShape(s->shape);
    if (btRigidBody* rb = s->rigid(); rb && s->kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        if (!s->parts.empty()) s->shape->calculateLocalInertia(s->mass, inertia);
        rb->setMassProps(s->mass, inertia);
        // setMassProps sets the inertia in the body's own axes; this call turns it into the
        // world-space tensor that torques use.
        rb->updateInertiaTensor();
    }
    // Parts that stay keep their pairs under their new numbers; pairs of parts that
    // left end silently, like those of a removed body.
    std::vector<int> remap(oldUsers.size(), -1);
    // Old users A, B, C and new users A, C give a remap of 0, -1, 1: pairs on part 2 move to part
    // 1, and pairs on part 1 are dropped.
    for (size_t i = 0; i < oldUsers.size(); ++i)
        for (size_t j = 0; j < s->parts.size(); ++j)
            if (s->parts[j].user == oldUsers[i]) remap[i] = int(j);
    auto renumber = [&](std::vector<PairKey>& keys) {
        for (PairKey& k : keys) {
            if (k.a == id) k.partA = k.partA < int(remap.size()) ? remap[k.partA] : -1;
            if (k.b == id) k.partB = k.partB < int(remap.size()) ? remap[k.partB] : -1;
        }
        std::erase_if(keys, [](const PairKey& k) { return k.partA < 0 || k.partB < 0; });
        // New part numbers can change the order of the keys, and later searches and merges need
        // them sorted.
        std::sort(keys.begin(), keys.end());
    };
    renumber(w.touching);
    renumber(w.overlaps);
    w.insert(*s);
}

// Keeps the same Bullet body and changes its flags, mass and activation. The body must be out of
// the world meanwhile, because its group and mask follow from the kind.
void PhysicsWorld::setKind(BodyId id, BodyKind kind) {
    Impl& w = *impl_;
    BodySlot* s = w.body(id);
    if (!s || s->kind == kind) return;
    btRigidBody* rb = s->rigid();
    if (!rb || kind == BodyKind::Trigger) return;  // triggers stay triggers
    w.extract(*s);
    s->kind = kind;
    // Both flags are cleared first so that no trace of the former kind remains beside the new one.
    int flags = rb->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kind == BodyKind::Dynamic) {
        btVector3 inertia(0, 0, 0);
        if (!s->parts.empty()) s->shape->calculateLocalInertia(s->mass, inertia);
        rb->setCollisionFlags(flags);
        rb->setMassProps(s->mass, inertia);
        rb->updateInertiaTensor();
        // The body starts from rest instead of inheriting the velocity that Bullet derived while
        // it was kinematic.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        // The plain setter does not leave DISABLE_DEACTIVATION, so a body that was kinematic would
        // never sleep again without the forced one.
        rb->forceActivationState(ACTIVE_TAG);
        rb->setDeactivationTime(0);
    } else {
        // A mass of 0 makes Bullet set its static flag, so the flags are written after this call
        // and not before.
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        if (kind == BodyKind::Kinematic) {
            rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            rb->forceActivationState(DISABLE_DEACTIVATION);
        } else {
            rb->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            rb->forceActivationState(ISLAND_SLEEPING);
        }
    }
    // Bullet derives a kinematic body's velocity from the gap between these two transforms. Making
    // them equal avoids a false burst of speed in the first step.
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    w.insert(*s);
}

// A trigger that becomes mobile changes group: it then also pairs with static bodies, which a
// static trigger ignores. Bullet sees the new group only when the object is added again.
void PhysicsWorld::setMobile(BodyId id, bool mobile) {
    Impl& w = *impl_;
    BodySlot* s = w.body(id);
    if (!s || s->mobile == mobile) return;
    w.extract(*s);
    s->mobile = mobile;
    w.insert(*s);
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    BodySlot* s = impl_->body(id);
    if (!s) return;
    // An unusable mass leaves the old one in force, whereas addBody, having no earlier value,
    // falls back to 1.
    if (!(std::isfinite(mass) && mass > 0)) {
        logWarn("physics: a rigid body mass of ", mass, " is not usable; keeping ", s->mass);
        return;
    }
    s->mass = mass;
    if (btRigidBody* rb = s->dynamicRigid()) {
        btVector3 inertia(0, 0, 0);
        if (!s->parts.empty()) s->shape->calculateLocalInertia(mass, inertia);
        rb->setMassProps(mass, inertia);
        rb->updateInertiaTensor();
    }
}

void PhysicsWorld::setGravityEnabled(BodyId id, bool on) {
    BodySlot* s = impl_->body(id);
    if (!s) return;
    // Stored for bodies of other kinds too, because insert consults it when the body comes back as
    // dynamic.
    s->useGravity = on;
    if (btRigidBody* rb = s->dynamicRigid()) {
        rb->setGravity(on ? impl_->world.getGravity() : btVector3(0, 0, 0));
        // A sleeping body is not moved by the step, so without waking it would hang where it is
        // after gravity is turned on.
        rb->activate(true);
    }
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
    BodySlot* s = impl_->body(id);
    if (btRigidBody* rb = s ? s->rigid() : nullptr) rb->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

void PhysicsWorld::setPose(BodyId id, const Vec3& position, const Quat& rotation) {
    BodySlot* s = impl_->body(id);
    if (!s) return;
    btTransform t(bt(glm::normalize(rotation)), bt(position));
    if (btRigidBody* rb = s->rigid()) {
        // The interpolation transform is left alone here, as the velocity comes from its distance
        // to the new pose: a move of 0.1 in a step of 0.02 gives 5 units per second. The step
        // itself refreshes the bounds, since a kinematic body is always active.
        if (s->kind == BodyKind::Kinematic) {
            // Bullet derives the kinematic velocity from the last pose at the next step.
            rb->setWorldTransform(t);
            return;
        }
        rb->setWorldTransform(t);
        // Moving both transforms makes this a jump and not a motion. A dynamic body keeps the
        // velocity it had.
        rb->setInterpolationWorldTransform(t);
        if (s->dynamicRigid()) rb->activate(true);
    } else {
        s->object->setWorldTransform(t);
    }
    // The step skips the bounds of inactive objects, so a moved static body would otherwise still
    // be found at its old place.
    impl_->world.updateSingleAabb(s->object.get());
}

// An unknown id gives the origin, which looks like a body that really is there; valid() tells them
// apart.
Vec3 PhysicsWorld::position(BodyId id) const {
    auto* s = impl_->body(id);
    return s ? zn3(s->object->getWorldTransform().getOrigin()) : Vec3(0);
}
Quat PhysicsWorld::rotation(BodyId id) const {
    auto* s = impl_->body(id);
    return s ? znq(s->object->getWorldTransform().getRotation()) : Quat(1, 0, 0, 0);
}
Vec3 PhysicsWorld::velocity(BodyId id) const {
    auto* s = impl_->body(id);
    btRigidBody* rb = s ? s->rigid() : nullptr;
    return rb ? zn3(rb->getLinearVelocity()) : Vec3(0);
}
Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    auto* s = impl_->body(id);
    btRigidBody* rb = s ? s->rigid() : nullptr;
    return rb ? zn3(rb->getAngularVelocity()) : Vec3(0);
}
// Acts on dynamic bodies only. The body is woken because a sleeping one would not move in spite of
// its new velocity.
void PhysicsWorld::setVelocity(BodyId id, const Vec3& v) {
    btRigidBody* rb = impl_->dynamicRigid(id);
    if (!rb) return;
    rb->setLinearVelocity(bt(v));
    rb->activate(true);
}
void PhysicsWorld::setAngularVelocity(BodyId id, const Vec3& w) {
    btRigidBody* rb = impl_->dynamicRigid(id);
    if (!rb) return;
    rb->setAngularVelocity(bt(w));
    rb->activate(true);
}

void PhysicsWorld::addForce(BodyId id, const Vec3& v, ForceMode mode) {
    BodySlot* s = impl_->body(id);
    btRigidBody* rb = s ? s->dynamicRigid() : nullptr;
    if (!rb) return;  // kinematic and static bodies ignore forces
    rb->activate(true);
    // For mass 2, a value of 10 along X and a step of 0.02, the speed gained is 0.1 with Force,
    // 0.2 with Acceleration, 5 with Impulse and 10 with VelocityChange. The first two are gathered
    // and act during the next step; the others change the velocity at once.
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(bt(v)); break;
        case ForceMode::Acceleration: rb->applyCentralForce(bt(v * s->mass)); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(bt(v)); break;
        case ForceMode::VelocityChange: rb->setLinearVelocity(rb->getLinearVelocity() + bt(v)); break;
    }
}

void PhysicsWorld::addForceAtPosition(BodyId id, const Vec3& v, const Vec3& point, ForceMode mode) {
    BodySlot* s = impl_->body(id);
    btRigidBody* rb = s ? s->dynamicRigid() : nullptr;
    if (!rb) return;
    rb->activate(true);
    // Bullet expects the offset from the centre of mass in world axes. A point at the centre gives
    // zero and thus no spin.
    const btVector3 rel = bt(point) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rb->applyForce(bt(v), rel); break;
        case ForceMode::Acceleration: rb->applyForce(bt(v * s->mass), rel); break;
        case ForceMode::Impulse: rb->applyImpulse(bt(v), rel); break;
        // An impulse of v times the mass changes the centre's velocity by exactly v, and the
        // offset adds the spin that a plain velocity change would miss.
        case ForceMode::VelocityChange: rb->applyImpulse(bt(v * s->mass), rel); break;
    }
}

void PhysicsWorld::addTorque(BodyId id, const Vec3& v, ForceMode mode) {
    btRigidBody* rb = impl_->dynamicRigid(id);
    if (!rb) return;
    rb->activate(true);
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(bt(v)); break;
        case ForceMode::Acceleration: rb->applyTorque(rb->getInvInertiaTensorWorld().inverse() * bt(v)); break;
        case ForceMode::Impulse: rb->applyTorqueImpulse(bt(v)); break;
        case ForceMode::VelocityChange: rb->setAngularVelocity(rb->getAngularVelocity() + bt(v)); break;
    }
}

// False for unknown ids and for bodies that aren't dynamic. PhysicsSystem::syncOut uses it to
// leave resting transforms unwritten.
bool PhysicsWorld::sleeping(BodyId id) const {
    auto* s = impl_->body(id);
    return s && s->dynamicRigid() && !s->object->isActive();
}
void PhysicsWorld::wakeUp(BodyId id) {
    if (auto* s = impl_->body(id)) s->object->activate(true);
}

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(bt(g));
    // Bullet's own setter reaches only awake bodies and knows nothing of useGravity, so each
    // dynamic body gets its value here and is woken to respond to it.
    for (auto& b : impl_->bodies)
        if (btRigidBody* rb = b.alive ? b.dynamicRigid() : nullptr) {
            rb->setGravity(b.useGravity ? bt(g) : btVector3(0, 0, 0));
            rb->activate(true);
        }
}
Vec3 PhysicsWorld::gravity() const { return zn3(impl_->world.getGravity()); }

void PhysicsWorld::step(float dt) {
    Impl& w = *impl_;
    // Written as a negation so that NaN, which fails every comparison, is turned away together
    // with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;
    // What Bullet's narrowphase will go by: a pair of two resting bodies is not updated,
    // so its contacts stay as they were and need no second look afterwards.
    for (auto& b : w.bodies) {
        if (!b.alive) continue;
        b.activeBeforeStep = b.object->isActive();
        if (btRigidBody* rb = b.activeBeforeStep ? b.dynamicRigid() : nullptr) {
            // Taken before the step because the solver changes velocities on impact; afterwards
            // the speed of the hit could no longer be read from the body.
            b.preLinear = rb->getLinearVelocity();
            b.preAngular = rb->getAngularVelocity();
        }
    }
    // Exactly one internal step of dt: the engine already runs a fixed-step loop.
    w.world.stepSimulation(dt, 0);
    w.collectContacts();
}

// --- contacts -------------------------------------------------------------------------

namespace {

// The point of a manifold that penetrates deepest, or -1 when none really does.
int deepestPenetration(const btPersistentManifold& pm) {
    // Bullet also keeps points that are merely close, with a positive distance. Distances of 0.01,
    // -0.02 and -0.05 give index 2; on a tie the earlier point stays.
    int deepest = -1;
    for (int p = 0; p < pm.getNumContacts(); ++p)
        if (pm.getContactPoint(p).getDistance() <= 0 &&
            (deepest < 0 || pm.getContactPoint(p).getDistance() < pm.getContactPoint(deepest).getDistance()))
            deepest = p;
    return deepest;
}

// How fast a body's point moved into the contact, before the step resolved it.
btVector3 pointVelocity(const BodySlot& s, const btVector3& at) {
    // Only solid bodies come here, since pairs with a trigger are handled by noteOverlap, so
    // rigid() below has a body to return.
    if (s.kind == BodyKind::Static) return btVector3(0, 0, 0);
    btRigidBody* rb = s.rigid();
    // Kinematic: the velocity Bullet derived from its move in this step.
    if (s.kind == BodyKind::Kinematic) return rb->getVelocityInLocalPoint(at - rb->getCenterOfMassPosition());
    if (!s.activeBeforeStep) return btVector3(0, 0, 0);  // it was asleep: at rest
    // The spin adds its share at the contact point: turning at 2 about Z, a point 1 along X from
    // the centre moves at 2 along Y.
    return s.preLinear + s.preAngular.cross(at - rb->getCenterOfMassPosition());
}

// A new pair's begin from one of its points: `first` is key.a's body, and `aFirst` says
// whether that is the record's body 0.
ContactBegin beginOf(const PairKey& key, const btManifoldPoint& cp, bool aFirst, const BodySlot& first,
                     const BodySlot& second) {
    // Bullet may list the two bodies in either order, while the key has the lower index first. The
    // points are swapped to match the key, and the normal is flipped so that it points from b to
    // a.
    const btVector3 onFirst = aFirst ? cp.getPositionWorldOnA() : cp.getPositionWorldOnB();
    const btVector3 onSecond = aFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA();
    ContactBegin c;
    c.a = key.a;
    c.partA = key.partA;
    c.b = key.b;
    c.partB = key.partB;
    c.point = zn3((onFirst + onSecond) * 0.5f);
    c.normal = zn3(aFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);  // Bullet's: on B towards A
    c.velocityA = zn3(pointVelocity(first, onFirst));
    c.velocityB = zn3(pointVelocity(second, onSecond));
    return c;
}

PairKey pairOf(const ContactBegin& c) { return {c.a, c.partA, c.b, c.partB}; }

}  // namespace

// The order matters: reading the records looks pairs up in the previous step's list, so `touching`
// may be replaced only after the last record has been read.
void PhysicsWorld::Impl::collectContacts() {
    startContactRound();
    const int n = dispatcher.getNumManifolds();
    for (int m = 0; m < n; ++m) readContactRecord(*dispatcher.getManifoldByIndexInternal(m));
    mergeTouchingPairs();
    keepFirstBeginOfEachPair();
    reportTriggerPhases();
}

// `touching` and `overlaps` are left alone, as they hold the previous step's pairs for comparison.
void PhysicsWorld::Impl::startContactRound() {
    touchingNow.clear();
    overlapsNow.clear();
    begins.clear();
    triggerEvents.clear();
}

void PhysicsWorld::Impl::readContactRecord(const btPersistentManifold& pm) {
    // Bullet keeps a record while the bounds of two objects overlap, even when their shapes have
    // no points in common.
    if (pm.getNumContacts() == 0) return;
    const int ia = pm.getBody0()->getUserIndex(), ib = pm.getBody1()->getUserIndex();
    if (ia < 0 || ib < 0 || ia >= int(bodies.size()) || ib >= int(bodies.size())) return;
    const BodySlot& A = bodies[ia];
    const BodySlot& B = bodies[ib];
    if (!A.alive || !B.alive) return;
    // Pairs with a trigger are read whether or not the bodies are awake, since reportTriggerPhases
    // takes a missing pair as an exit.
    if (A.kind == BodyKind::Trigger || B.kind == BodyKind::Trigger) noteOverlap(pm, ia, ib);
    // Two bodies at rest: Bullet left this record as it was, and its pairs are already
    // in `touching`; mergeTouchingPairs carries them over.
    else if (A.activeBeforeStep || B.activeBeforeStep) noteTouches(pm, ia, ib);
}

void PhysicsWorld::Impl::noteOverlap(const btPersistentManifold& pm, int ia, int ib) {
    // A volume overlaps when some point really penetrates.
    const int deepest = deepestPenetration(pm);
    if (deepest < 0) return;
    const btManifoldPoint& cp = pm.getContactPoint(deepest);
    const bool trigA = bodies[ia].kind == BodyKind::Trigger, trigB = bodies[ib].kind == BodyKind::Trigger;
    // Ordering by index gives the same key whichever way Bullet lists the bodies; otherwise one
    // lasting overlap could show up as an exit and an enter.
    if (trigA && trigB) {
        // Two volumes: one pair, the lower index as "the trigger".
        if (ia < ib) overlapsNow.push_back({idOfIndex(ia), 0, idOfIndex(ib), 0});
        else overlapsNow.push_back({idOfIndex(ib), 0, idOfIndex(ia), 0});
    } else if (trigA) {
        overlapsNow.push_back({idOfIndex(ia), 0, idOfIndex(ib), partOfContact(bodies[ib], cp.m_index1)});
    } else {
        // One side is known to be a trigger, so here it is B. It takes the first place in the key,
        // and the part number belongs to the other body.
        overlapsNow.push_back({idOfIndex(ib), 0, idOfIndex(ia), partOfContact(bodies[ia], cp.m_index0)});
    }
}

void PhysicsWorld::Impl::noteTouches(const btPersistentManifold& pm, int ia, int ib) {
    // Solid pairs: one entry per pair of parts; a pair that was not touching before begins.
    const BodySlot& A = bodies[ia];
    const BodySlot& B = bodies[ib];
    const bool aFirst = ia < ib;
    for (int p = 0; p < pm.getNumContacts(); ++p) {
        const btManifoldPoint& cp = pm.getContactPoint(p);
        const int pa = partOfContact(A, cp.m_index0), pb = partOfContact(B, cp.m_index1);
        const PairKey key = aFirst ? PairKey{idOfIndex(ia), pa, idOfIndex(ib), pb} : PairKey{idOfIndex(ib), pb, idOfIndex(ia), pa};
        // Only neighbouring repeats are caught. Points on parts 0, 0, 1, 0 leave three entries,
        // and the later sorting removes the extra one.
        if (!touchingNow.empty() && touchingNow.back() == key) continue;  // the same pair's next point
        touchingNow.push_back(key);
        // `touching` still holds the previous step's pairs here, sorted as the search requires.
        if (std::binary_search(touching.begin(), touching.end(), key)) continue;
        begins.push_back(beginOf(key, cp, aFirst, aFirst ? A : B, aFirst ? B : A));
    }
}

void PhysicsWorld::Impl::mergeTouchingPairs() {
    // Only the pairs seen this step need sorting; they are merged with the pairs of two
    // bodies that rested through the step, which carry over (in order) unless one of them
    // was rebuilt (taken out of Bullet and put back: its records are gone until it moves).
    std::sort(touchingNow.begin(), touchingNow.end());
    // unique removes only neighbouring equals, hence the sort before it.
    touchingNow.erase(std::unique(touchingNow.begin(), touchingNow.end()), touchingNow.end());
    resting.clear();
    // A pair with an awake body that has no points now isn't carried over and so ends. The slots
    // can be looked up by index because removal erased the pairs of bodies that left.
    for (const PairKey& k : touching) {
        const BodySlot& A = bodies[indexOf(k.a)];
        const BodySlot& B = bodies[indexOf(k.b)];
        if (!A.activeBeforeStep && !B.activeBeforeStep && !A.reinserted && !B.reinserted) resting.push_back(k);
    }
    // Cleared only after the loop above has used the flags, so a rebuild counts for one step.
    for (int i : reinserted) bodies[i].reinserted = false;
    reinserted.clear();
    touching.clear();
    // Both inputs are sorted and free of repeats, and so is the union. `resting` is a separate
    // list because `touching` is being overwritten.
    std::set_union(touchingNow.begin(), touchingNow.end(), resting.begin(), resting.end(), std::back_inserter(touching));
}

void PhysicsWorld::Impl::keepFirstBeginOfEachPair() {
    // Several points of one new pair: keep the first, in a stable order.
    std::stable_sort(begins.begin(), begins.end(),
                     [](const ContactBegin& x, const ContactBegin& y) { return pairOf(x) < pairOf(y); });
    // Only the pair is compared, so a later entry goes even if its point and velocities differ.
    begins.erase(std::unique(begins.begin(), begins.end(),
                             [](const ContactBegin& x, const ContactBegin& y) { return pairOf(x) == pairOf(y); }),
                 begins.end());
}

void PhysicsWorld::Impl::reportTriggerPhases() {
    // A pair seen now and not before entered, seen both times stays, seen before and not
    // now exited. Pairs of removed bodies were dropped at removal.
    std::sort(overlapsNow.begin(), overlapsNow.end());
    overlapsNow.erase(std::unique(overlapsNow.begin(), overlapsNow.end()), overlapsNow.end());
    // The trigger's own part isn't passed on, since it is 0; the receiver gets the part of the
    // other body.
    auto report = [this](TriggerPhase phase, const PairKey& k) { triggerEvents.push_back({phase, k.a, k.b, k.partB}); };
    // Walks two sorted lists side by side. With P, Q before and Q, R now, P is smaller than Q and
    // exits, Q is in both and stays, and R is left over and enters.
    size_t i = 0, j = 0;
    while (i < overlaps.size() || j < overlapsNow.size()) {
        // The end of each list is tested before its element is read, so the rest of the longer
        // list drains without reading past the shorter one.
        if (j == overlapsNow.size() || (i < overlaps.size() && overlaps[i] < overlapsNow[j])) {
            report(TriggerPhase::Exit, overlaps[i++]);
        } else if (i == overlaps.size() || overlapsNow[j] < overlaps[i]) {
            report(TriggerPhase::Enter, overlapsNow[j++]);
        } else {
            report(TriggerPhase::Stay, overlapsNow[j]);
            ++i;
            ++j;
        }
    }
    // The current pairs become the next step's reference, already sorted; the old list is cleared
    // when the next round starts.
    std::swap(overlaps, overlapsNow);
}

// Both references show the live lists, which the next step overwrites. Removing a body doesn't
// take its entries out, so check the ids with valid() before using them.
const std::vector<ContactBegin>& PhysicsWorld::contactBegins() const { return impl_->begins; }
const std::vector<TriggerEvent>& PhysicsWorld::triggerEvents() const { return impl_->triggerEvents; }

}  // namespace zn
