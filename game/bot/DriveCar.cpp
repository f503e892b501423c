#include "game/bot/DriveCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "game/bot/BotHands.h"
#include "packages/vehicle/VehicleController.h"

namespace zn {

namespace {

float yawOf(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

}  // namespace

float DriveCar::speedOf(const Object& car) {
    const auto* vc = car.getComponent<VehicleController>();
    return vc ? vc->speed() : 0.0f;
}

void DriveCar::pedals(BotHands& hands, bool gas, bool brake) {
    hands.releaseStick();  // the stick's axes would hide the pedals'
    hands.hold("Accelerate", "W", gas);
    hands.hold("Brake", "S", brake);
}

void DriveCar::steerTowards(BotHands& hands, const Object& car, const Vec3& goal) {
    const Vec3 to = flat(goal - car.transform().position());
    const float error = glm::length(to) > 0.3f ? deltaAngle(yawOf(car.transform().forward()), yawOf(to)) : 0.0f;
    // Full lock at 35 degrees off, less as the nose comes round; backwards the wheel works the other way.
    float value = std::clamp(error / 35.0f, -1.0f, 1.0f);
    if (speedOf(car) < -0.5f) value = -value;
    if (hands.turnWheel("SteeringWheel", value)) return;
    // The buttons variant of the HUD: a person who wants the wheel picks it once.
    const double now = BotHands::now();
    if (now - lastStyleTap_ > 1.0 && hands.tap("DriveStyleButton")) {
        lastStyleTap_ = now;
        return;
    }
    hands.hold("SteerLeft", "A", value < -0.15f);
    hands.hold("SteerRight", "D", value > 0.15f);
}

bool DriveCar::step(BotHands& hands, const Object& car, const Vec3& goal) {
    const float left = glm::length(flat(goal - car.transform().position()));
    const float speed = speedOf(car);
    if (left <= stopWithin) return stop(hands, car);
    steerTowards(hands, car, goal);
    // The speed from which it can still stop at the point, capped at the cruise.
    const float want = std::min(topSpeed, std::sqrt(2 * braking * std::max(left - stopWithin, 0.0f)));
    pedals(hands, speed < want - 0.5f, speed > want + 1.0f);
    return false;
}

bool DriveCar::stop(BotHands& hands, const Object& car) {
    hands.releaseWheel();
    const bool rolling = std::fabs(speedOf(car)) > 0.3f;
    // The brake backs a standing car up: let go of it once the car stands.
    pedals(hands, false, rolling && speedOf(car) > 0);
    return !rolling;
}

void DriveCar::release(BotHands& hands) {
    pedals(hands, false, false);
    hands.hold("SteerLeft", "A", false);
    hands.hold("SteerRight", "D", false);
    hands.releaseWheel();
}

}  // namespace zn
