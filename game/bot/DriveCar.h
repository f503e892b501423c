#pragma once
// A bot step: take a car as a person does and drive it somewhere. It walks to the car's
// door zone, taps the HUD's enter button, picks the steering style (the on-screen wheel or
// the steering buttons, switched with the HUD's style button), drives along the given road
// points with the pedal buttons, brakes to a stop at the last one and, when asked, taps
// the exit button (which a parking spot may be the one to show) and waits until it stands
// beside the car again. Everything goes through BotHands; the car and the HUD are only read.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

class BotHands;
class Object;

class DriveCar {
public:
    enum class Steering { Wheel, Buttons };
    enum class Phase { ToDoor, GettingIn, Driving, Stopping, GettingOut, Done };

    // `car` is the car's object name; `road` the points to drive through, the last one
    // the place to stop.
    DriveCar(std::string car, std::vector<Vec3> road);

    Steering steering = Steering::Wheel;
    float cruiseSpeed = 9;    // metres a second on the open road
    float cornerSpeed = 4.5f; // through a sharp turn
    float braking = 3.5f;     // the deceleration it plans its stop with, m/s²
    float passWithin = 4;     // a road point counts as passed this close
    float stopWithin = 1.5f;  // how close to the last point the car has to come
    bool getOut = true;       // false: done once the car stands at the last point

    // One frame of play; true once the step is done.
    bool play(BotHands& hands);
    // Lets go of the wheel and the pedals (a panel covers the play, the level ended).
    void pause(BotHands& hands);

    Phase phase() const { return phase_; }
    // The car, or null when the scene has no object of that name.
    Object* car() const;
    bool inCar() const;
    // Seconds the car has been driven so far (real time).
    double drivingSeconds() const;

private:
    void getIn(BotHands& hands);
    void chooseSteering(BotHands& hands);
    void drive(BotHands& hands);
    void stopAtEnd(BotHands& hands);
    void leave(BotHands& hands);
    // The pedals: gas, brake or neither.
    void pedals(BotHands& hands, int sign);
    void steerTowards(BotHands& hands, float steer);
    Vec3 doorPoint() const;
    float forwardSpeed() const;
    void setPhase(Phase p);

    std::string carName_;
    std::vector<Vec3> road_;
    size_t next_ = 0;
    Phase phase_ = Phase::ToDoor;
    double phaseStart_ = 0, lastTap_ = -10, stuckSince_ = -1, reverseUntil_ = -1, drivingSince_ = -1;
    float reverseSteer_ = 0;
};

}  // namespace zn
