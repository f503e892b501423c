#include "game/actors/LocomotionSpeed.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/actors/Links.h"

namespace zn {

void LocomotionSpeed::describe(Type<LocomotionSpeed>& t) {
    t.field("parameter", &LocomotionSpeed::parameter).field("smoothing", &LocomotionSpeed::smoothing).field("speed", &LocomotionSpeed::speed);
}
ZN_COMPONENT(LocomotionSpeed)

// A teleport or a first frame is not a sprint.
void LocomotionSpeed::OnEnable() { started_ = false; }

void LocomotionSpeed::LateUpdate() {
    const float dt = time().deltaTime;
    const Vec3 now = transform().position();
    if (!started_ || dt <= 0) {
        last_ = now;
        started_ = true;
        return;
    }
    const Vec3 step = now - last_;
    last_ = now;
    const float measured = std::sqrt(step.x * step.x + step.z * step.z) / dt;
    // Faster than anything here walks or runs: a teleport (a warp, a respawn), not a stride.
    constexpr float kTeleportSpeed = 20;
    if (measured > kTeleportSpeed) return;
    const float k = smoothing > 0 ? 1.0f - std::exp(-dt / smoothing) : 1.0f;
    speed += (measured - speed) * k;
    if (speed < 0.02f) speed = 0;
    actors::animFloat(object(), parameter, speed);
}

}  // namespace zn
