#include "game/bot/DriveCar.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/bot/BotHands.h"
#include "game/level/UIController.h"

namespace zn {

namespace {

float carSpeed(Object& car) {
    const auto* body = car.getComponent<Rigidbody>();
    return body ? glm::length(flat(body->velocity())) : 0.0f;
}

float yawOf(const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; }

}  // namespace

bool DriveCar::driving() {
    const UIController* ui = UIController::instance;
    return ui && BotHands::shown(ui->vehicleControls);
}

void DriveCar::release(BotHands& hands) {
    hands.hold("Accelerate", "W", false);
    hands.hold("Brake", "S", false);
    hands.hold("SteerLeft", "A", false);
    hands.hold("SteerRight", "D", false);
}

bool DriveCar::enter(BotHands& hands, Object& car) {
    if (driving()) return true;
    // The door zone stands at the driver's side; the door button shows while we stand in it.
    Object* door = car.find("doorCollider");
    const Vec3 at = door ? door->transform().position() : car.transform().position();
    if (BotHands::shown("EnterCarDoor_UI")) {
        hands.stop();
        if (BotHands::now() - hands.lastPress() > 0.5) hands.tap("EnterCarDoor_UI");
        return false;
    }
    hands.walkTo(at, 0.3f);
    return false;
}

bool DriveCar::driveTo(BotHands& hands, Object& car, const Vec3& goal, float topSpeed) {
    if (!driving()) return false;
    // The stick is not used in a car: the pedals and steering buttons drive the same axes.
    input().clearAxisOverride("Horizontal");
    input().clearAxisOverride("Vertical");
    const UIController* ui = UIController::instance;
    if (ui && BotHands::shown(ui->steerUI_Car) && !BotHands::shown(ui->buttonUI_Car)) {
        if (BotHands::now() - hands.lastPress() > 0.5) hands.tap("DriveStyleButton");
        return false;
    }
    const Vec3 to = flat(goal - car.transform().position());
    if (glm::length(to) <= arriveWithin) {
        release(hands);
        return true;
    }
    const float error = deltaAngle(yawOf(flat(car.transform().forward())), yawOf(to));
    hands.hold("SteerRight", "D", error > steerDeadZone);
    hands.hold("SteerLeft", "A", error < -steerDeadZone);
    // Slow for a sharp turn, then gas up to the top speed.
    const float want = std::abs(error) > 75 ? std::min(topSpeed, 5.0f) : topSpeed;
    const float v = carSpeed(car);
    hands.hold("Accelerate", "W", v < want);
    hands.hold("Brake", "S", v > want + 3);
    return false;
}

void DriveCar::ram(BotHands& hands, Object& car, const Vec3& target, float hitSpeed) {
    if (!driving()) return;
    const double now = BotHands::now();
    const float away = glm::length(flat(target - car.transform().position()));
    if (backing_) {
        // Straight back, wheels centred, until there is room for a run-up.
        hands.hold("Accelerate", "W", false);
        hands.hold("SteerLeft", "A", false);
        hands.hold("SteerRight", "D", false);
        hands.hold("Brake", "S", true);
        if (away > 12 || now - backingSince_ > 3) {
            backing_ = false;
            hands.hold("Brake", "S", false);
        }
        return;
    }
    arriveWithin = 0;
    driveTo(hands, car, target, hitSpeed + 6);
    // Close in and crawling (it is blocking the car, not knocked down), or stuck anywhere
    // against something in the way.
    const float v = carSpeed(car);
    const bool stalled = (away < 5 && v < hitSpeed * 0.5f) || v < 1.0f;
    if (!stalled) slowSince_ = -1;
    else if (slowSince_ < 0) slowSince_ = now;
    if (stalled && now - slowSince_ > 1.0) {
        backing_ = true;
        backingSince_ = now;
        slowSince_ = -1;
        release(hands);
    }
}

bool DriveCar::leave(BotHands& hands, Object& car) {
    if (!driving()) return true;
    input().clearAxisOverride("Horizontal");
    input().clearAxisOverride("Vertical");
    hands.hold("Accelerate", "W", false);
    hands.hold("SteerLeft", "A", false);
    hands.hold("SteerRight", "D", false);
    const bool moving = carSpeed(car) > 0.5f;
    hands.hold("Brake", "S", moving);
    if (!moving && BotHands::now() - hands.lastPress() > 0.5) hands.tap("ExitCarDoor_UI");
    return false;
}

}  // namespace zn
