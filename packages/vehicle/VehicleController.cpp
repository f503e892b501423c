/*
 * Feeds throttle, brake and steering into a vehicle in the physics world, and copies the simulated
 * wheel poses back to the visual wheels. FixedUpdate first makes sure a vehicle exists for the
 * current body, then sends the controls; LateUpdate only reads. The vehicle_ handle ties these
 * together, and a negative value means there is nothing to drive or draw. Disabling keeps the
 * vehicle, while destroying removes it.
 */
#include "packages/vehicle/VehicleController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace zn {

void VehicleController::describe(Type<VehicleController>& t) {
    t.field("maxEngineForce", &VehicleController::maxEngineForce)
        .field("maxBrakeForce", &VehicleController::maxBrakeForce)
        .field("maxSteerAngle", &VehicleController::maxSteerAngle)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("wheelRadius", &VehicleController::wheelRadius)
        .field("trackWidth", &VehicleController::trackWidth)
        .field("wheelBase", &VehicleController::wheelBase)
        .field("wheelHeight", &VehicleController::wheelHeight)
        .field("suspensionRestLength", &VehicleController::suspensionRestLength)
        .field("suspensionStiffness", &VehicleController::suspensionStiffness)
        .field("wheelObjects", &VehicleController::wheelObjects);
}

// Returns true only with a usable vehicle, and is cheap to call each step because an existing one
// is reused.
bool VehicleController::ensureVehicle() {
    PhysicsSystem* ps = PhysicsSystem::get();
    if (!ps) return false;
    if (!body_) body_ = object().getComponent<Rigidbody>();
    if (!body_) {
        // Static, so the warning appears once for all cars together, not once per car.
        static bool warned = false;
        if (!warned) logWarn("vehicle: VehicleController on \"", object().name, "\" has no Rigidbody; it cannot drive");
        warned = true;
        return false;
    }
    const BodyId b = body_->body();
    PhysicsWorld& w = ps->world();
    // The handle is reused only if the body is still the one it was built on and the world still
    // knows the vehicle.
    if (vehicle_ >= 0 && b == chassis_ && w.validVehicle(vehicle_)) return true;
    if (b == kNoBody) return false;
    // A new body (re-enabled, rebuilt): wheels go on again.
    VehicleDesc d;
    // The lower limits keep the suspension length and stiffness above zero whatever the fields
    // hold.
    d.suspensionRestLength = std::max(0.05f, suspensionRestLength);
    d.suspensionStiffness = std::max(1.0f, suspensionStiffness);
    // Half sizes, as the mounts are centred on the body: track 1.6 and base 2.7 give x 0.8 and z
    // 1.35. A negative size is read as positive.
    const float x = std::fabs(trackWidth) * 0.5f, z = std::fabs(wheelBase) * 0.5f;
    // Front pair first, left before right, the same order as wheelObjects, because LateUpdate
    // pairs the two by index.
    d.wheels = {{{-x, wheelHeight, z}, wheelRadius, true},
                {{x, wheelHeight, z}, wheelRadius, true},
                {{-x, wheelHeight, -z}, wheelRadius, false},
                {{x, wheelHeight, -z}, wheelRadius, false}};
    vehicle_ = w.addVehicle(b, d);
    chassis_ = b;
    return vehicle_ >= 0;
}

float VehicleController::speed() const {
    PhysicsSystem* ps = PhysicsSystem::get();
    return ps && vehicle_ >= 0 ? ps->world().vehicleSpeed(vehicle_) : 0.0f;
}

void VehicleController::FixedUpdate() {
    if (!ensureVehicle()) return;
    const float v = speed();
    const float t = std::clamp(throttle, -1.0f, 1.0f);
    float engine = t * maxEngineForce;
    // With maxSpeed 28, forward drive stops above 28 and reverse drive beyond 8.4. Only the engine
    // is cut; the opposite throttle still works.
    if ((t > 0 && v > maxSpeed) || (t < 0 && v < -maxSpeed * 0.3f)) engine = 0;  // top speed, slower in reverse
    // The limit halves at 12 units per second: 32 degrees at rest, 16 at 12 and about 9.6 at 28.
    const float steerLimit = maxSteerAngle * kDeg2Rad / (1.0f + std::fabs(v) / 12.0f);
    // With our axes (x right, z forward) a positive Bullet steering angle turns right.
    PhysicsSystem::get()->world().setVehicleControls(vehicle_, engine, std::clamp(brake, 0.0f, 1.0f) * maxBrakeForce,
                                                     std::clamp(steering, -1.0f, 1.0f) * steerLimit);
}

void VehicleController::LateUpdate() {
    PhysicsSystem* ps = PhysicsSystem::get();
    if (!ps || vehicle_ < 0) return;
    const std::vector<WheelPose> poses = ps->world().wheelPoses(vehicle_);
    // Stops at the shorter list, so missing or extra visual wheels do no harm.
    for (size_t i = 0; i < poses.size() && i < wheelObjects.size(); ++i)
        if (Object* o = wheelObjects[i]) {
            o->transform().setPosition(poses[i].position);
            o->transform().setRotation(poses[i].rotation);
        }
}

// Sends the parked controls straight to the world instead of leaving them to FixedUpdate. The
// brake field stays at 1 until something writes it again.
void VehicleController::OnDisable() {
    // Parked: no drive, full brakes, wheels straight. The wheels keep holding the car up.
    throttle = 0;
    steering = 0;
    brake = 1;
    if (PhysicsSystem* ps = PhysicsSystem::get(); ps && vehicle_ >= 0)
        ps->world().setVehicleControls(vehicle_, 0, maxBrakeForce, 0);
}

void VehicleController::OnDestroy() {
    if (PhysicsSystem* ps = PhysicsSystem::get(); ps && vehicle_ >= 0) ps->world().removeVehicle(vehicle_);
    // Back to the no-vehicle value, so speed() gives 0 and driving() gives false.
    vehicle_ = -1;
}

ZN_COMPONENT(VehicleController)

}  // namespace zn
