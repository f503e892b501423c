#pragma once
// Driving input for a VehicleController, read at every physics step: throttle and brake
// from the "Vertical" axis or the pedal buttons, steering from the on-screen steering
// wheel or the "Horizontal" axis. Which steering source counts is the game's choice,
// asked at every step through `steeringWheelSelected`.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class VehicleController;

class VehicleInput : public Component {
public:
    Object* steeringWheel = nullptr;  // carries a SteeringWheel (its "value" field, -1..1)
    Object* accelerator = nullptr;    // pedal buttons: HoldButton with a "pressed" field
    Object* brakePedal = nullptr;

    // The game's flag: true steers by the wheel, false by "Horizontal". Unset: by axis.
    static std::function<bool()> steeringWheelSelected;

    void FixedUpdate() override;
    void OnDisable() override;
    static void describe(Type<VehicleInput>& t);

private:
    VehicleController* car_ = nullptr;
};

// Reads a number or flag field of a named component type on an object (UI widgets that
// packages cannot include); `fallback` when there is none.
float readWidgetField(Object* o, const char* type, const char* field, float fallback);

}  // namespace zn
