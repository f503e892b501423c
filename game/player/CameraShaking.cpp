/*
 * Update does the shaking, but OnEnable prepares it by storing the rest position that every jitter
 * is measured from. PlayerScript starts a shake by enabling this component and setting shaketrue,
 * with the follow camera switched off meanwhile.
 */
#include "game/player/CameraShaking.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "packages/character/ThirdPersonCamera.h"

namespace zn {

void CameraShaking::describe(Type<CameraShaking>& t) {
    t.field("camTransform", &CameraShaking::camTransform)
        .field("shakeDuration", &CameraShaking::shakeDuration)
        .field("shakeAmount", &CameraShaking::shakeAmount)
        .field("decreaseFactor", &CameraShaking::decreaseFactor)
        .field("shaketrue", &CameraShaking::shaketrue)
        .field("originalPos", &CameraShaking::originalPos);
}
ZN_COMPONENT(CameraShaking)

void CameraShaking::Awake() {
    // With no object assigned it shakes its own and starts by itself; otherwise it waits for
    // shaketrue.
    if (!camTransform) {
        camTransform = &object();
        shaketrue = true;
    }
}

void CameraShaking::OnEnable() {
    if (camTransform) originalPos = camTransform->transform().localPosition;
}

void CameraShaking::Update() {
    if (!shaketrue || !camTransform) return;
    Transform& t = camTransform->transform();
    if (shakeDuration > 0) {
        // The offset is added to the rest position, not to the current one, so the jitters don't
        // add up to a drift.
        t.localPosition = originalPos + random().insideUnitSphere() * shakeAmount;
        // A decreaseFactor of 2 makes a one-second shake last half a second.
        shakeDuration -= time().deltaTime * decreaseFactor;
    } else {
        // Ready for the next shot: every later shake lasts one second at the default rate.
        shakeDuration = 1;
        t.localPosition = originalPos;
        shaketrue = false;
        if (auto* follow = object().getComponent<ThirdPersonCamera>()) follow->setEnabled(true);
    }
}

}  // namespace zn
