#pragma once
// A bot step: drives the car the player sits in to a point through the HUD's driving
// controls, as a person does: the steering wheel (it picks the wheel with the drive-style
// button where the steer buttons are shown), the gas pedal while far, the brake to stop
// at the point. It reads only what a driver sees: where the car is, which way it points
// and how fast it goes.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class Object;

class DriveCar {
public:
    float topSpeed = 9;     // metres a second it keeps to
    float stopWithin = 1.5f;  // how near the point counts as there
    float braking = 4;      // the deceleration it plans its stop with, m/s^2

    // One frame towards `goal` (on the ground plane); true once the car stands within
    // `stopWithin` of it.
    bool step(BotHands& hands, const Object& car, const Vec3& goal);
    // Brakes until the car stands still; true once it does.
    bool stop(BotHands& hands, const Object& car);
    // Lets go of the pedals and the wheel.
    void release(BotHands& hands);

    // The car's forward speed in metres a second (negative backing up).
    static float speedOf(const Object& car);

private:
    void pedals(BotHands& hands, bool gas, bool brake);
    void steerTowards(BotHands& hands, const Object& car, const Vec3& goal);
    double lastStyleTap_ = -10;
};

}  // namespace zn
