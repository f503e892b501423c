#pragma once
// The simulation itself, on Bullet, with no knowledge of scene objects: bodies made of
// parts (one part per collider), trigger volumes, one fixed step at a time, the contacts
// that began in it, trigger enter/stay/exit bookkeeping, casts and overlaps, joints and
// raycast vehicles. The component layer (PhysicsSystem, Collider, Rigidbody) sits on top.
//
// Handles are small integers with a generation, so a stale handle is detected, not reused.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/Shapes.h"

namespace zn {

using BodyId = int32_t;     // -1: none
using JointId = int32_t;
using VehicleId = int32_t;
constexpr int32_t kNoBody = -1;

// One collider of a body: its shape, material, an opaque owner pointer handed back in
// events and hits, and where to read its layer (the owner's object layer) at query time.
struct BodyPart {
    Shape shape;
    PhysicsMaterial material;
    void* user = nullptr;
    const int* layer = nullptr;  // nullptr: layer 0
};

struct BodyDesc {
    BodyKind kind = BodyKind::Static;
    std::vector<BodyPart> parts;  // a trigger takes exactly one
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    float mass = 1.0f;          // dynamic bodies; others ignore it
    bool useGravity = true;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    void* user = nullptr;       // the owner of the whole body (a rigid body component)
    // A trigger that moves with something (it has a rigid body, or code moves it) pairs
    // with static scenery; a trigger that stands still only with things that move.
    bool mobile = false;
};

// A solid contact that began during the last step, with both bodies' velocities as they
// were before the step (after the step the collision has already changed them).
struct ContactBegin {
    BodyId a = kNoBody, b = kNoBody;
    int partA = 0, partB = 0;
    Vec3 point{0};
    Vec3 normal{0};          // on b, pointing towards a
    Vec3 velocityA{0}, velocityB{0};  // at the contact point, before the step
};

enum class TriggerPhase { Enter, Stay, Exit };
// `trigger` is a trigger body; `other` any body (a trigger too, then the pair appears once).
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    BodyId trigger = kNoBody;
    BodyId other = kNoBody;
    int otherPart = 0;
};

struct PhysicsHit {
    BodyId body = kNoBody;
    int part = 0;
    void* user = nullptr;  // the part's owner
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

// One ray of a batch: what raycast() takes.
struct RayQuery {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
    float maxDistance = 0;
    uint32_t layerMask = ~0u;
};

struct PartRef {
    BodyId body = kNoBody;
    int part = 0;
    void* user = nullptr;
};

struct ConeJointDesc {
    BodyId parent = kNoBody, child = kNoBody;
    Vec3 pivot{0};                 // world space
    Vec3 twistAxis{0, 1, 0};       // world space, along the child limb
    float swingDegrees = 30;
    float twistDegrees = 20;
};

struct WheelDesc {
    Vec3 connection{0};      // chassis space, where the suspension is mounted
    float radius = 0.35f;
    bool front = true;       // front wheels steer
};
struct VehicleDesc {
    std::vector<WheelDesc> wheels;
    float suspensionRestLength = 0.3f;
    float suspensionStiffness = 30.0f;
    float dampingRelaxation = 2.3f;
    float dampingCompression = 4.4f;
    float frictionSlip = 1.8f;
    float rollInfluence = 0.1f;
    float maxSuspensionForce = 20000.0f;
};
struct WheelPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    bool grounded = false;
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- bodies ---
    BodyId addBody(const BodyDesc& desc);
    // Removes at once; its trigger pairs end without exit events, its joints and vehicles go too.
    void removeBody(BodyId id);
    bool valid(BodyId id) const;
    BodyKind kind(BodyId id) const;
    void* user(BodyId id) const;
    void* partUser(BodyId id, int part) const;
    int partCount(BodyId id) const;
    // Rebuilds the body's shape from new parts (colliders joined or left).
    void setParts(BodyId id, const std::vector<BodyPart>& parts);
    // Static <-> kinematic <-> dynamic; a body made dynamic starts at rest.
    void setKind(BodyId id, BodyKind kind);
    void setMobile(BodyId id, bool mobile);
    void setMass(BodyId id, float mass);
    void setGravityEnabled(BodyId id, bool on);
    void setDamping(BodyId id, float linear, float angular);

    // Moves a body: a dynamic one is teleported (velocity kept), a kinematic one gets
    // the velocity that carries it there over the next step.
    void setPose(BodyId id, const Vec3& position, const Quat& rotation);
    Vec3 position(BodyId id) const;
    Quat rotation(BodyId id) const;
    Vec3 velocity(BodyId id) const;
    Vec3 angularVelocity(BodyId id) const;
    void setVelocity(BodyId id, const Vec3& v);
    void setAngularVelocity(BodyId id, const Vec3& w);
    void addForce(BodyId id, const Vec3& v, ForceMode mode);
    void addForceAtPosition(BodyId id, const Vec3& v, const Vec3& worldPoint, ForceMode mode);
    void addTorque(BodyId id, const Vec3& v, ForceMode mode);
    bool sleeping(BodyId id) const;
    void wakeUp(BodyId id);

    void setGravity(const Vec3& g);
    Vec3 gravity() const;

    // --- the step ---
    // One simulation step of exactly dt seconds, then contact and trigger bookkeeping.
    void step(float dt);
    const std::vector<ContactBegin>& contactBegins() const;
    // Enter, stay and exit of the last step, in a stable order.
    const std::vector<TriggerEvent>& triggerEvents() const;

    // --- queries; trigger volumes are never hit (see kQueriesHitTriggers) ---
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                 PhysicsHit* hit) const;
    // Every ray of the batch, each as raycast() would cast it; hits[i] answers rays[i]
    // (body kNoBody: nothing met). Returns how many hit.
    int raycastBatch(std::span<const RayQuery> rays, std::span<PhysicsHit> hits) const;
    bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                    uint32_t layerMask, PhysicsHit* hit) const;
    std::vector<PartRef> overlapSphere(const Vec3& center, float radius, uint32_t layerMask) const;

    // --- joints (ragdolls) ---
    JointId addConeJoint(const ConeJointDesc& desc);
    void removeJoint(JointId id);

    // --- raycast vehicles on a dynamic chassis body ---
    VehicleId addVehicle(BodyId chassis, const VehicleDesc& desc);
    void removeVehicle(VehicleId id);
    bool validVehicle(VehicleId id) const;
    // Engine force per driven (rear) wheel, brake force per wheel, steering in radians.
    void setVehicleControls(VehicleId id, float engineForce, float brake, float steering);
    float vehicleSpeed(VehicleId id) const;  // forward speed, units per second
    std::vector<WheelPose> wheelPoses(VehicleId id) const;

    int bodyCount() const;
    // For benchmarks and the developer overlay: dynamic bodies awake, and the contact
    // records (manifolds) Bullet keeps, touching or not.
    int awakeBodyCount() const;
    int contactRecordCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

// Project-wide setting: casts and overlaps ignore trigger volumes. Vision cones, door
// zones and pickups are triggers and must not block the view ray or sight lines.
constexpr bool kQueriesHitTriggers = false;

}  // namespace zn
