/*
 * Shakes an object by rewriting its world position each frame. ShakeCam starts ShakeWait, which
 * after its delay stores the centre, makes fresh noise and raises ToShake; Update works only while
 * that flag is up.
 */
#include "game/world/CameraShaker.h"

#include "engine/core/Object.h"
#include "engine/services/Device.h"

namespace zn {

void CameraShaker::describe(Type<CameraShaker>& t) {
    t.field("myTransform", &CameraShaker::myTransform)
        .field("initPos", &CameraShaker::initPos)
        .field("bigRadius", &CameraShaker::bigRadius)
        .field("bigSpeed", &CameraShaker::bigSpeed)
        .field("smallRadius", &CameraShaker::smallRadius)
        .field("smallSpeed", &CameraShaker::smallSpeed)
        .field("waitTime", &CameraShaker::waitTime)
        .field("ShakeTime", &CameraShaker::ShakeTime)
        .field("ToShake", &CameraShaker::ToShake)
        .op("ShakeCam", &CameraShaker::ShakeCam)
        .op("ShakeWait", &CameraShaker::ShakeWait);
}
ZN_COMPONENT(CameraShaker)

void CameraShaker::ShakeCam() {
    if (ToShake) return;
    startSequence(ShakeWait(), "ShakeWait");
    device::vibrate();
}

Sequence CameraShaker::ShakeWait() {
    co_await wait(waitTime);
    myTransform = &object();
    // Read after the delay, so the shake is centred on where the camera is by then, not where it
    // was when ShakeCam was called.
    initPos = transform().position();
    noiseBigX = Noise(bigSpeed);
    noiseBigY = Noise(bigSpeed);
    noiseSmallX = Noise(smallSpeed);
    noiseSmallY = Noise(smallSpeed);
    ToShake = true;
    co_await wait(ShakeTime);
    ToShake = false;
    device::vibrate();
}

void CameraShaker::Update() {
    if (!ToShake || !myTransform) return;
    // Across and up, never along the view's depth.
    const float x = noiseBigX.sample() * bigRadius + noiseSmallX.sample() * smallRadius;
    const float y = noiseBigY.sample() * bigRadius + noiseSmallY.sample() * smallRadius;
    // Added to the stored centre rather than the current position, so the offsets do not pile up
    // from frame to frame.
    myTransform->transform().setPosition(initPos + Vec3(x, y, 0));
}

}  // namespace zn
