#pragma once
// Inside of PhysicsWorld, shared by its source files. Only engine/physics includes this.
#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Worker.h"
#include "engine/physics/PhysicsWorld.h"

namespace zn {

// Broadphase groups. Static triggers pair only with things that move; everything solid
// is what casts and overlaps see.
enum PhysicsGroup : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupStaticTrigger = 8,
    kGroupMobileTrigger = 16,
    kGroupAllSolid = kGroupDynamic | kGroupStatic | kGroupKinematic,
    kGroupAll = 31,
};

inline btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 zn3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat znq(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline uint32_t layerBitOf(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

struct PartSlot {
    void* user = nullptr;
    const int* layer = nullptr;
    int layerValue() const { return layer ? *layer : 0; }
};

struct BodySlot {
    bool alive = false;
    uint32_t generation = 0;
    BodyKind kind = BodyKind::Static;
    bool mobile = false;
    bool useGravity = true;
    float mass = 1.0f;
    void* user = nullptr;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody unless a trigger
    std::unique_ptr<btCompoundShape> compound;
    // What the object collides with: the compound, or its only child when that sits at
    // the body's origin (compound pairs cost several times more in the narrowphase).
    btCollisionShape* shape = nullptr;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshArrays;
    std::vector<std::vector<btVector3>> meshVertices;
    std::vector<std::vector<int>> meshIndices;
    std::vector<PartSlot> parts;
    // Velocity before the current step, for the contacts that begin in it (set only for
    // bodies that were awake), and whether Bullet's narrowphase saw it as awake.
    btVector3 preLinear{0, 0, 0}, preAngular{0, 0, 0};
    bool activeBeforeStep = true;
    bool reinserted = false;  // put (back) into Bullet since the last step
    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    // Only a dynamic body takes velocities, forces, a mass and gravity of its own: its
    // rigid body, or nullptr for every other kind.
    btRigidBody* dynamicRigid() const { return kind == BodyKind::Dynamic ? rigid() : nullptr; }
};

struct JointSlot {
    bool alive = false;
    uint32_t generation = 0;
    BodyId parent = kNoBody, child = kNoBody;
    std::unique_ptr<btTypedConstraint> constraint;
};

// Wheel rays that see only solid colliders and never their own chassis.
class SolidVehicleRaycaster : public btVehicleRaycaster {
public:
    SolidVehicleRaycaster(btDynamicsWorld* world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld* world_;
    const btCollisionObject* chassis_;
};

struct VehicleSlot {
    bool alive = false;
    uint32_t generation = 0;
    BodyId chassis = kNoBody;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<SolidVehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

struct PairKey {
    int32_t a, partA, b, partB;
    auto operator<=>(const PairKey&) const = default;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<BodySlot> bodies;
    std::vector<int> freeBodies;
    int aliveBodies = 0;
    std::vector<JointSlot> joints;
    std::vector<VehicleSlot> vehicles;

    std::vector<PairKey> touching, touchingNow;        // solid pairs (a < b)
    std::vector<PairKey> resting;                      // of `touching`, pairs carried over
    std::vector<PairKey> overlaps, overlapsNow;        // (trigger, other)
    std::vector<ContactBegin> begins;
    std::vector<TriggerEvent> triggerEvents;
    std::vector<int> reinserted;                       // indices of bodies with `reinserted` set
    // Casts half of a big ray batch (queries only read the world).
    mutable Worker queryWorker;

    Impl();

    // Handles: index in the low 20 bits, generation above.
    static int32_t makeId(int index, uint32_t generation) { return int32_t(((generation & 0x7ff) << 20) | uint32_t(index)); }
    static int indexOf(int32_t id) { return id & 0xfffff; }
    BodySlot* body(BodyId id);
    const BodySlot* body(BodyId id) const;
    BodyId idOfIndex(int index) const { return makeId(index, bodies[index].generation); }
    // The rigid body behind a live dynamic body's id, or nullptr (see BodySlot::dynamicRigid).
    btRigidBody* dynamicRigid(BodyId id) const {
        const BodySlot* s = body(id);
        return s ? s->dynamicRigid() : nullptr;
    }

    void buildShape(BodySlot& s, const std::vector<BodyPart>& parts);
    void insert(BodySlot& s);   // into the Bullet world with the groups of its kind
    void extract(BodySlot& s);  // out of it
    int partOfContact(const BodySlot& s, int index) const {
        if (s.parts.size() <= 1) return 0;
        return index >= 0 && index < int(s.parts.size()) ? index : 0;
    }
    // What one step's contact records mean: new solid pairs, carried resting ones and
    // trigger phases. In order: collectContacts calls these.
    void collectContacts();
    void startContactRound();
    void readContactRecord(const btPersistentManifold& pm);
    void noteOverlap(const btPersistentManifold& pm, int ia, int ib);
    void noteTouches(const btPersistentManifold& pm, int ia, int ib);
    void mergeTouchingPairs();
    void keepFirstBeginOfEachPair();
    void reportTriggerPhases();
    void forgetPairsOf(int index);
};

}  // namespace zn
