/*
 * Merges the input axes with on-screen widgets and writes throttle, brake and steering to the
 * VehicleController on the same object each physics step. Widgets are read by type and field name,
 * so their headers are not needed here.
 */
#include "packages/vehicle/VehicleInput.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "packages/vehicle/VehicleController.h"

namespace zn {

// While this is empty, steering comes from the Horizontal axis.
std::function<bool()> VehicleInput::steeringWheelSelected;

void VehicleInput::describe(Type<VehicleInput>& t) {
    t.field("steeringWheel", &VehicleInput::steeringWheel)
        .field("accelerator", &VehicleInput::accelerator)
        .field("brakePedal", &VehicleInput::brakePedal);
}

float readWidgetField(Object* o, const char* type, const char* field, float fallback) {
    if (!o) return fallback;
    Component* c = o->getComponent(type);
    const FieldInfo* f = c && c->type() ? c->type()->field(field) : nullptr;
    if (!f) {
        // One flag serves all widgets, so only the first mismatch is logged.
        static bool warned = false;
        if (!warned) logWarn("vehicle: \"", o->name, "\" has no ", type, " with a \"", field, "\" field");
        warned = true;
        return fallback;
    }
    // Despite its name, write() is used here to read the field out as a Value.
    const Value v = f->write(*c);
    if (v.isBool()) return v.asBool() ? 1.0f : 0.0f;
    return v.isNumber() ? float(v.asNumber()) : fallback;
}

void VehicleInput::FixedUpdate() {
    if (!car_) car_ = object().getComponent<VehicleController>();
    if (!car_) return;
    Input& in = input();
    float vertical = in.getAxis("Vertical");
    if (readWidgetField(accelerator, "HoldButton", "pressed", 0) > 0.5f) vertical = 1;
    // Tested after the accelerator, so the brake wins when both are held.
    if (readWidgetField(brakePedal, "HoldButton", "pressed", 0) > 0.5f) vertical = -1;
    const float speed = car_->speed();
    if (vertical >= 0) {
        car_->throttle = vertical;
        car_->brake = 0;
    } else if (speed > 0.5f) {
        // Pulling back while rolling forward brakes; at a standstill it reverses.
        car_->throttle = 0;
        // Negated because brake runs from 0 to 1: vertical -1 at speed 10 gives full brake, while
        // at speed 0.3 it gives throttle -1.
        car_->brake = -vertical;
    } else {
        car_->throttle = vertical;
        car_->brake = 0;
    }
    const bool byWheel = steeringWheelSelected && steeringWheelSelected();
    const float steer = byWheel ? readWidgetField(steeringWheel, "SteeringWheel", "value", 0) : in.getAxis("Horizontal");
    // clamp would let a NaN through, so a value that is not finite becomes straight ahead first.
    car_->steering = std::clamp(std::isfinite(steer) ? steer : 0.0f, -1.0f, 1.0f);
}

// Releases drive and steering so the car does not keep the last values; brake is left as it was.
void VehicleInput::OnDisable() {
    if (car_) {
        car_->throttle = 0;
        car_->steering = 0;
    }
}

ZN_COMPONENT(VehicleInput)

}  // namespace zn
