#pragma once
// Tells the character's animation controller how fast the character goes over the ground,
// so its locomotion blend ("Free Movement" on "Speed") walks and runs at the pace the
// navigation agent, a patrol or a script moves it, rather than gliding in the idle pose.
// The speed is measured from the object's own movement, whatever moves it.
//
// Scene fields: "parameter" (the controller's float, default "Speed") and "smoothing"
// (seconds; evens out the steps of a path without hiding a start or a stop).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class LocomotionSpeed : public Component {
public:
    static void describe(Type<LocomotionSpeed>& t);

    std::string parameter = "Speed";
    float smoothing = 0.12f;
    float speed = 0;  // the last measured ground speed, metres per second

    void OnEnable() override;
    void LateUpdate() override;

private:
    Vec3 last_{0};
    bool started_ = false;
};

}  // namespace zn
