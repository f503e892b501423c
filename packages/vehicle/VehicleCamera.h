#pragma once
// A follow camera for a car: stays behind and above its target, catching up smoothly,
// and looks at a point just above it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class VehicleCamera : public Component {
public:
    Object* target = nullptr;
    float distance = 7.0f;
    float height = 3.0f;
    float lookHeight = 1.0f;
    float damping = 4.0f;  // higher catches up faster

    void LateUpdate() override;
    static void describe(Type<VehicleCamera>& t);
};

}  // namespace zn
