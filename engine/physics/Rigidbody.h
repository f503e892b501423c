#pragma once
// A rigid body: the colliders on its object and its children move together, driven by
// the simulation, or by the transform when kinematic. Fields are plain data; changes are
// taken up at the next physics step (or at once through the set functions).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace zn {

class Collider;

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping, 0..1
    float angularDrag = 0.05f;  // angular damping, 0..1
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    void setKinematic(bool on);
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // Moves a kinematic body over the next step (a dynamic one is teleported).
    void movePosition(const Vec3& position);
    bool isSleeping() const;
    void wakeUp();
    // The world body, once the physics system has built it (kNoBody before).
    BodyId body() const { return body_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(Type<Rigidbody>& t);

private:
    friend class PhysicsSystem;
    BodyId ensureBody() const;
    BodyId body_ = kNoBody;
    bool registered_ = false;
    std::vector<Collider*> parts_;
    // What the world has, to notice field changes.
    bool appliedKinematic_ = false;
    float appliedMass_ = 1, appliedDrag_ = 0, appliedAngularDrag_ = 0.05f;
    bool appliedGravity_ = true;
    Vec3 lastPosition_{0};
    Quat lastRotation_{1, 0, 0, 0};
    int depth_ = 0;
    bool restWritten_ = false;  // asleep, and its resting pose is in the transform
    // Asked for before the body existed; applied when it is built.
    Vec3 pendingVelocity_{0}, pendingAngular_{0};
    bool hasPendingVelocity_ = false;
};

}  // namespace zn
