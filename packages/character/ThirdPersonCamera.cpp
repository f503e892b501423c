#include "packages/character/ThirdPersonCamera.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "packages/character/CharacterCollision.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/ThirdPersonInput.h"

namespace zn {

namespace {
// Drag motion in canvas pixels to look units, the same scale the on-screen drag area uses.
constexpr float kMouseDragScale = 0.1f;
}  // namespace

void ThirdPersonCamera::describe(Type<ThirdPersonCamera>& t) {
    t.field("target", &ThirdPersonCamera::target)
        .field("distance", &ThirdPersonCamera::distance)
        .field("zoomDistance", &ThirdPersonCamera::zoomDistance)
        .field("pivotHeight", &ThirdPersonCamera::pivotHeight)
        .field("crouchPivotHeight", &ThirdPersonCamera::crouchPivotHeight)
        .field("shoulderOffset", &ThirdPersonCamera::shoulderOffset)
        .field("orbitSpeed", &ThirdPersonCamera::orbitSpeed)
        .field("minPitch", &ThirdPersonCamera::minPitch)
        .field("maxPitch", &ThirdPersonCamera::maxPitch)
        .field("pitch", &ThirdPersonCamera::pitch)
        .field("yaw", &ThirdPersonCamera::yaw)
        .field("collisionRadius", &ThirdPersonCamera::collisionRadius)
        .field("followSharpness", &ThirdPersonCamera::followSharpness)
        .field("returnSpeed", &ThirdPersonCamera::returnSpeed)
        .op("SnapBehindTarget", &ThirdPersonCamera::SnapBehindTarget);
}
ZN_COMPONENT(ThirdPersonCamera)

void ThirdPersonCamera::Start() {
    if (minPitch > maxPitch) std::swap(minPitch, maxPitch);
    if (distance < 0) distance = 0;
    if (!placed_) SnapBehindTarget();
}

Vec3 ThirdPersonCamera::desiredPivot() const {
    const auto* c = target->getComponent<ThirdPersonController>();
    float h = c && c->isCrouching ? crouchPivotHeight : pivotHeight;
    return target->transform().position() + Vec3(0, h, 0);
}

void ThirdPersonCamera::SnapBehindTarget() {
    if (!target) return;
    yaw = target->transform().eulerAngles().y;
    pivot_ = desiredPivot();
    currentDistance_ = -1;
    placed_ = true;
    LateUpdate();
}

void ThirdPersonCamera::LateUpdate() {
    if (!target || target->destroyed()) return;
    float dt = time().unscaledDeltaTime > 0 ? time().deltaTime : 0;

    // Look input, unless a scripted moment holds it.
    const auto* in = target->getComponent<ThirdPersonInput>();
    if (!(in && in->canGetXY)) {
        Input& i = input();
        float dx = i.getAxis("Mouse X"), dy = i.getAxis("Mouse Y");
        if (i.getKey("Mouse 1")) {
            dx += i.pointerDelta().x * kMouseDragScale;
            dy += i.pointerDelta().y * kMouseDragScale;
        }
        yaw = wrapDegrees(yaw + dx * orbitSpeed);
        pitch = std::clamp(pitch - dy * orbitSpeed, minPitch, maxPitch);
    }

    // The pivot follows closely; exponential smoothing keeps it frame-rate independent.
    Vec3 want = desiredPivot();
    float k = 1 - std::exp(-followSharpness * dt);
    pivot_ = glm::mix(pivot_, want, k);
    // Never let the character run out of its own pivot by more than a little.
    if (glm::length(pivot_ - want) > 0.5f) pivot_ = want + glm::normalize(pivot_ - want) * 0.5f;

    const auto* c = target->getComponent<ThirdPersonController>();
    float wantDistance = c && c->ZoomInput ? zoomDistance : distance;

    Quat rot = eulerDegrees({pitch, yaw, 0});
    Vec3 shoulder = pivot_ + rot * kRight * shoulderOffset;
    Vec3 back = rot * -kForward;
    // Pull in at once in front of anything in the way; back out smoothly.
    float shoulderRoom = viewClearDistance(*target, pivot_, shoulder, collisionRadius);
    Vec3 start = pivot_ + (shoulder - pivot_) * (shoulderOffset > 0 ? shoulderRoom / shoulderOffset : 0.0f);
    float room = viewClearDistance(*target, start, start + back * wantDistance, collisionRadius);
    if (currentDistance_ < 0 || room < currentDistance_) currentDistance_ = room;
    else currentDistance_ = std::min(room, moveTowards(currentDistance_, wantDistance, returnSpeed * dt));

    transform().setPosition(start + back * currentDistance_);
    transform().setRotation(rot);
}

}  // namespace zn
