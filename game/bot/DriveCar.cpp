#include "game/bot/DriveCar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bot/BotHands.h"
#include "game/level/GameManager.h"
#include "game/world/CarDoorButton.h"
#include "game/world/EnterCar.h"
#include "packages/vehicle/VehicleController.h"

namespace zn {

namespace {

// The HUD's controls a driver uses, by object name.
constexpr const char* kEnterButton = "EnterCarDoor_UI";
constexpr const char* kExitButton = "ExitCarDoor_UI";
constexpr const char* kStyleButton = "DriveStyleButton";
constexpr const char* kWheel = "SteeringWheel";
constexpr const char* kWheelControls = "steerUI_Car";
constexpr const char* kButtonControls = "buttonUI_Car";
constexpr const char* kDriveControls = "vehicleControls";
constexpr const char* kGas = "Accelerate";
constexpr const char* kBrake = "Brake";
constexpr const char* kSteerLeftButton = "SteerLeft";
constexpr const char* kSteerRightButton = "SteerRight";

// A tap is not repeated sooner than this: the door transition alone takes 1.4 s.
constexpr double kTapGap = 1.5;

float yawOf(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

EnterCar* doorOf(Object* car) { return car ? car->getComponentInChildren<EnterCar>(true) : nullptr; }

}  // namespace

DriveCar::DriveCar(std::string car, std::vector<Vec3> road) : carName_(std::move(car)), road_(std::move(road)) {}

Object* DriveCar::car() const { return scenes().find(carName_); }

bool DriveCar::inCar() const {
    // Driving: the player's body is put away and the car's own drive is switched on.
    Object* c = car();
    Component* drive = c ? c->getComponent<VehicleController>() : nullptr;
    Object* player = GameManager::instance ? GameManager::instance->player : nullptr;
    return drive && drive->enabled() && player && !player->activeSelf() && BotHands::shown(kDriveControls);
}

double DriveCar::drivingSeconds() const { return drivingSince_ < 0 ? 0 : BotHands::now() - drivingSince_; }

Vec3 DriveCar::doorPoint() const {
    EnterCar* door = doorOf(car());
    return door ? flat(door->transform().position()) : flat(car() ? car()->transform().position() : Vec3(0));
}

float DriveCar::forwardSpeed() const {
    Object* c = car();
    const auto* drive = c ? c->getComponent<VehicleController>() : nullptr;
    return drive ? drive->speed() : 0.0f;
}

void DriveCar::setPhase(Phase p) {
    phase_ = p;
    phaseStart_ = BotHands::now();
}

bool DriveCar::play(BotHands& hands) {
    if (road_.empty() || !car()) return true;
    switch (phase_) {
    case Phase::ToDoor:
    case Phase::GettingIn: getIn(hands); break;
    case Phase::Driving: drive(hands); break;
    case Phase::Stopping: stopAtEnd(hands); break;
    case Phase::GettingOut: leave(hands); break;
    case Phase::Done: break;
    }
    return phase_ == Phase::Done;
}

void DriveCar::pause(BotHands& hands) {
    pedals(hands, 0);
    steerTowards(hands, 0);
    hands.releaseWheel();
}

void DriveCar::getIn(BotHands& hands) {
    const double now = BotHands::now();
    if (inCar()) {
        // In: the thumb leaves the stick, so the pedal and steering buttons have the axes.
        hands.letGoOfStick();
        drivingSince_ = now;
        setPhase(Phase::Driving);
        return;
    }
    if (phase_ == Phase::GettingIn) {
        // The fade runs; if nothing came of the tap, walk up to the door again.
        if (now - phaseStart_ > 4) setPhase(Phase::ToDoor);
        return;
    }
    if (!hands.alive()) return;
    // The enter button shows once the player stands in the door zone; it must offer this car.
    Object* enter = scenes().find(kEnterButton);
    const auto* offer = BotHands::shown(enter) ? enter->getComponent<CarDoorButton>() : nullptr;
    const EnterCar* door = doorOf(car());
    if (offer && door && offer->currentCar == &door->object()) {
        hands.stop();
        if (now - lastTap_ > kTapGap && hands.tap(kEnterButton)) {
            lastTap_ = now;
            setPhase(Phase::GettingIn);
        }
        return;
    }
    hands.walkTo(doorPoint(), 0.3f);
}

void DriveCar::chooseSteering(BotHands& hands) {
    const char* wanted = steering == Steering::Wheel ? kWheelControls : kButtonControls;
    if (BotHands::shown(wanted)) return;
    const double now = BotHands::now();
    if (now - lastTap_ > 0.5 && hands.tap(kStyleButton)) lastTap_ = now;
}

void DriveCar::pedals(BotHands& hands, int sign) {
    hands.hold(kGas, "W", sign > 0);
    hands.hold(kBrake, "S", sign < 0);
}

void DriveCar::steerTowards(BotHands& hands, float steer) {
    if (steering == Steering::Wheel) {
        hands.hold(kSteerLeftButton, "A", false);
        hands.hold(kSteerRightButton, "D", false);
        hands.turnWheel(kWheel, steer);
        return;
    }
    hands.releaseWheel();
    // Buttons steer all or nothing: a small error is left to the next frames.
    hands.hold(kSteerLeftButton, "A", steer < -0.2f);
    hands.hold(kSteerRightButton, "D", steer > 0.2f);
}

void DriveCar::drive(BotHands& hands) {
    if (!inCar()) {
        pause(hands);
        return;
    }
    // Whatever paused the play may have put the thumb back on the stick.
    hands.letGoOfStick();
    chooseSteering(hands);
    const double now = BotHands::now();
    Object* c = car();
    const Vec3 at = flat(c->transform().position());
    const Vec3 heading = flat(c->transform().forward());
    const size_t last = road_.size() - 1;
    // Passed road points: close by, or already behind the car.
    while (next_ < last) {
        const Vec3 to = flat(road_[next_]) - at;
        const float d = glm::length(to);
        if (d > passWithin && !(d < 2.5f * passWithin && glm::dot(to, heading) < 0)) break;
        ++next_;
    }
    const Vec3 target = flat(road_[next_]);
    const float toTarget = distance(at, target);
    if (next_ == last && (toTarget < stopWithin || (toTarget < 3 * stopWithin && glm::dot(target - at, heading) < 0))) {
        setPhase(Phase::Stopping);
        stopAtEnd(hands);
        return;
    }
    const float error = deltaAngle(yawOf(heading), yawOf(target - at));
    const float speed = forwardSpeed();

    // Unstick: pushing the gas without moving (a kerb, a wall) backs off with the wheel
    // turned the other way, then tries again.
    if (now < reverseUntil_) {
        pedals(hands, -1);
        steerTowards(hands, reverseSteer_);
        return;
    }
    if (std::fabs(speed) < 0.4f && now - phaseStart_ > 2) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > 2) {
            stuckSince_ = -1;
            reverseUntil_ = now + 1.5;
            reverseSteer_ = error > 0 ? -1.0f : 1.0f;
            return;
        }
    } else {
        stuckSince_ = -1;
    }

    // The speed to hold: the open road, a sharp turn, the next corner, the stop at the end.
    float remaining = toTarget;
    for (size_t i = next_; i < last; ++i) remaining += distance(flat(road_[i]), flat(road_[i + 1]));
    float want = cruiseSpeed;
    if (std::fabs(error) > 25) want = cornerSpeed;
    if (next_ < last) {
        const float turn = std::fabs(deltaAngle(yawOf(target - at), yawOf(flat(road_[next_ + 1]) - target)));
        if (turn > 40) want = std::min(want, cornerSpeed + std::sqrt(2 * braking * std::max(toTarget - passWithin, 0.0f)));
    }
    want = std::min(want, std::sqrt(2 * braking * std::max(remaining - 0.5f * stopWithin, 0.0f)) + 0.8f);
    if (speed < want - 0.3f) pedals(hands, 1);
    else if (speed > want + 1.0f) pedals(hands, -1);
    else pedals(hands, 0);
    steerTowards(hands, std::clamp(error / 30.0f, -1.0f, 1.0f));
}

void DriveCar::stopAtEnd(BotHands& hands) {
    steerTowards(hands, 0);
    if (std::fabs(forwardSpeed()) > 0.3f) {
        pedals(hands, -1);
        return;
    }
    pause(hands);
    setPhase(getOut ? Phase::GettingOut : Phase::Done);
}

void DriveCar::leave(BotHands& hands) {
    const double now = BotHands::now();
    Object* player = GameManager::instance ? GameManager::instance->player : nullptr;
    if (player && player->activeSelf() && !BotHands::shown(kDriveControls)) {
        setPhase(Phase::Done);
        return;
    }
    // The exit button shows with the driving controls (or only where a parking spot shows it).
    if (now - lastTap_ > kTapGap && hands.tap(kExitButton)) lastTap_ = now;
}

}  // namespace zn
