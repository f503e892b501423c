/*
 * Eases the camera towards a point behind and above the target, then aims it from wherever it
 * ended up.
 */
#include "packages/vehicle/VehicleCamera.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace zn {

void VehicleCamera::describe(Type<VehicleCamera>& t) {
    t.field("target", &VehicleCamera::target)
        .field("distance", &VehicleCamera::distance)
        .field("height", &VehicleCamera::height)
        .field("lookHeight", &VehicleCamera::lookHeight)
        .field("damping", &VehicleCamera::damping);
}

void VehicleCamera::LateUpdate() {
    if (!target) return;
    const Transform& t = target->transform();
    // Behind along the car's heading on the ground plane, so pitching does not swing it.
    Vec3 back = -t.forward();
    back.y = 0;
    // A car pointing straight up or down has no ground heading, so a fixed direction stands in.
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0, 0, -1);
    const Vec3 want = t.position() + back * distance + Vec3(0, height, 0);
    // The exponential makes smoothing independent of frame rate: damping 4 over 0.1 s covers about
    // 33% of the gap. Negative damping counts as zero and holds the position.
    const float k = 1.0f - std::exp(-std::max(0.0f, damping) * time().deltaTime);
    transform().setPosition(glm::mix(transform().position(), want, k));
    transform().lookAt(t.position() + Vec3(0, lookHeight, 0));
}

ZN_COMPONENT(VehicleCamera)

}  // namespace zn
