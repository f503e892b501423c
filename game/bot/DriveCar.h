#pragma once
// A bot step: drive a car the way a player does. Walk to its driver's door and tap the door
// button, steer with the HUD's steering buttons (switching from the wheel if it shows) and
// hold the gas or the brake to reach a point, then stop and tap the exit button.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class Object;

class DriveCar {
public:
    float arriveWithin = 3;  // metres from the goal that count as there
    float steerDeadZone = 6;  // degrees off the goal it drives straight on

    // True while the HUD shows the driving controls (the player is in a car).
    static bool driving();
    // Walks to `car`'s door and gets in; true once in.
    bool enter(BotHands& hands, Object& car);
    // Drives towards `goal` no faster than `topSpeed`; true once within arriveWithin.
    bool driveTo(BotHands& hands, Object& car, const Vec3& goal, float topSpeed = 12);
    // Drives into `target` fast enough to knock it down (above `hitSpeed`); when the car
    // stalls short of that against it, backs off for another run-up.
    void ram(BotHands& hands, Object& car, const Vec3& target, float hitSpeed = 6);
    // Brakes to a stop and gets out; true once on foot.
    bool leave(BotHands& hands, Object& car);
    // Lets go of the pedals and the steering buttons.
    void release(BotHands& hands);

private:
    bool backing_ = false;
    double backingSince_ = 0, slowSince_ = -1;
};

}  // namespace zn
