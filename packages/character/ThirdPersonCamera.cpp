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
// The opponent may stray this far off the view's centre line before the camera turns, and
// the turn stops once it is back within the second angle.
constexpr float kFocusStartAngle = 20, kFocusStopAngle = 3;

Transform* findBone(Transform& t, const char* name) {
    for (Transform* c : t.children()) {
        if (c->object().name == name) return c;
        if (Transform* f = findBone(*c, name)) return f;
    }
    return nullptr;
}

// The points of a body the camera must not enter: its head and hips bones when it has
// them, else a point at chest height.
int bodyPoints(const Object& o, Vec3 out[2]) {
    int n = 0;
    for (const char* bone : {"mixamorig:Head", "mixamorig:Hips"})
        if (Transform* t = findBone(const_cast<Object&>(o).transform(), bone)) out[n++] = t->position();
    if (n == 0) out[n++] = o.transform().position() + Vec3(0, 1.2f, 0);
    return n;
}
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
        .field("focus", &ThirdPersonCamera::focus)
        .field("focusRange", &ThirdPersonCamera::focusRange)
        .field("focusTurnSpeed", &ThirdPersonCamera::focusTurnSpeed)
        .field("focusSideAngle", &ThirdPersonCamera::focusSideAngle)
        .field("bodyClearance", &ThirdPersonCamera::bodyClearance)
        .op("SnapBehindTarget", &ThirdPersonCamera::SnapBehindTarget)
        .op("PushIn", &ThirdPersonCamera::PushIn);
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

void ThirdPersonCamera::PushIn(float fraction, float seconds) {
    pushIn_ = std::clamp(fraction, 0.0f, 0.9f);
    pushInTime_ = pushInLeft_ = std::max(seconds, 0.01f);
}

void ThirdPersonCamera::turnToFocus(float dt) {
    if (!focus || focus->destroyed() || !focus->activeInHierarchy()) {
        focus = nullptr;
        focusTurning_ = false;
        return;
    }
    Vec3 to = focus->transform().position() - target->transform().position();
    to.y = 0;
    const float d = glm::length(to);
    if (d > focusRange || d < 0.3f) {
        focusTurning_ = false;
        return;
    }
    // Behind the player looking past it at the opponent, turned off the line between them
    // so the opponent stands clear of the player's body in the picture.
    const float want = std::atan2(to.x, to.z) * kRad2Deg + focusSideAngle;
    const float off = wrapDegrees(want - yaw);
    if (std::abs(off) > kFocusStartAngle) focusTurning_ = true;
    if (std::abs(off) < kFocusStopAngle) focusTurning_ = false;
    if (focusTurning_) yaw = wrapDegrees(yaw + std::clamp(off, -focusTurnSpeed * dt, focusTurnSpeed * dt));
}

Vec3 ThirdPersonCamera::keepClearOfBodies(Vec3 p) const {
    if (bodyClearance <= 0) return p;
    for (const Object* body : {target, focus}) {
        if (!body || body->destroyed()) continue;
        Vec3 points[2];
        const int n = bodyPoints(*body, points);
        for (int i = 0; i < n; ++i) {
            Vec3 away = p - points[i];
            const float d = glm::length(away);
            if (d >= bodyClearance) continue;
            // Out along the line from the body part; straight up when the camera sits on it.
            away = d > 1e-4f ? away / d : Vec3(0, 1, 0);
            p = points[i] + away * bodyClearance;
        }
    }
    return p;
}

void ThirdPersonCamera::LateUpdate() {
    if (!target || target->destroyed()) return;
    float dt = time().unscaledDeltaTime > 0 ? time().deltaTime : 0;

    // Look input, unless a scripted moment holds it; without any, the camera turns to
    // keep the opponent in view.
    const auto* in = target->getComponent<ThirdPersonInput>();
    bool looked = false;
    if (!(in && in->canGetXY)) {
        Input& i = input();
        float dx = i.getAxis("Mouse X"), dy = i.getAxis("Mouse Y");
        if (i.getKey("Mouse 1")) {
            dx += i.pointerDelta().x * kMouseDragScale;
            dy += i.pointerDelta().y * kMouseDragScale;
        }
        looked = dx != 0 || dy != 0;
        yaw = wrapDegrees(yaw + dx * orbitSpeed);
        pitch = std::clamp(pitch - dy * orbitSpeed, minPitch, maxPitch);
    }
    if (!looked) turnToFocus(time().unscaledDeltaTime);

    // The pivot follows closely; exponential smoothing keeps it frame-rate independent.
    Vec3 want = desiredPivot();
    float k = 1 - std::exp(-followSharpness * dt);
    pivot_ = glm::mix(pivot_, want, k);
    // Never let the character run out of its own pivot by more than a little.
    if (glm::length(pivot_ - want) > 0.5f) pivot_ = want + glm::normalize(pivot_ - want) * 0.5f;

    const auto* c = target->getComponent<ThirdPersonController>();
    float wantDistance = c && c->ZoomInput ? zoomDistance : distance;
    if (pushInLeft_ > 0) {
        // In at once, out again on an ease over the push's time (real time: the hit-stop
        // of the knock-out does not hold it).
        pushInLeft_ = std::max(0.0f, pushInLeft_ - time().unscaledDeltaTime);
        const float t = pushInLeft_ / pushInTime_;
        wantDistance *= 1 - pushIn_ * t * t * (3 - 2 * t);
        if (currentDistance_ > wantDistance) currentDistance_ = wantDistance;
    }

    Quat rot = eulerDegrees({pitch, yaw, 0});
    Vec3 shoulder = pivot_ + rot * kRight * shoulderOffset;
    Vec3 back = rot * -kForward;
    // Pull in at once in front of anything in the way; back out smoothly.
    float shoulderRoom = viewClearDistance(*target, pivot_, shoulder, collisionRadius);
    Vec3 start = pivot_ + (shoulder - pivot_) * (shoulderOffset > 0 ? shoulderRoom / shoulderOffset : 0.0f);
    float room = viewClearDistance(*target, start, start + back * wantDistance, collisionRadius);
    if (currentDistance_ < 0 || room < currentDistance_) currentDistance_ = room;
    else currentDistance_ = std::min(room, moveTowards(currentDistance_, wantDistance, returnSpeed * dt));

    transform().setPosition(keepClearOfBodies(start + back * currentDistance_));
    transform().setRotation(rot);
}

}  // namespace zn
