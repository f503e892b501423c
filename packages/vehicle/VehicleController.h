#pragma once
// Drives a car root with a raycast vehicle: four wheels, rear-wheel drive, brakes on all
// four, front steering that narrows with speed. Needs a non-kinematic Rigidbody on the
// same object. Disabled, it holds the car on its brakes; a kinematic body stays parked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace zn {

class Rigidbody;

class VehicleController : public Component {
public:
    float maxEngineForce = 3000.0f;  // per driven wheel
    float maxBrakeForce = 120.0f;
    float maxSteerAngle = 32.0f;     // degrees, at a standstill
    float maxSpeed = 28.0f;          // units per second; no drive beyond
    float wheelRadius = 0.36f;
    float trackWidth = 1.6f;         // between left and right wheels
    float wheelBase = 2.7f;          // between front and rear axles
    float wheelHeight = -0.25f;      // suspension mounts below the body's origin
    float suspensionRestLength = 0.35f;
    float suspensionStiffness = 28.0f;
    // Visual wheels, front-left, front-right, rear-left, rear-right (any may be missing).
    std::vector<Object*> wheelObjects;

    // Set by VehicleInput (or game code) every physics step.
    float throttle = 0;  // -1 reverse .. 1 forward
    float brake = 0;     // 0 .. 1
    float steering = 0;  // -1 left .. 1 right

    float speed() const;  // forward speed, units per second
    bool driving() const { return vehicle_ >= 0; }

    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void describe(Type<VehicleController>& t);

private:
    bool ensureVehicle();
    Rigidbody* body_ = nullptr;
    VehicleId vehicle_ = -1;
    BodyId chassis_ = kNoBody;
};

}  // namespace zn
