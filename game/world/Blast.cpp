/*
 * Blast starts its light, vibration and camera shake in OnEnable, then Update fades the light and
 * ends the loan of the camera's shake amount. The camera is held by component id, and a nonzero id
 * means an amount is still owed back. Flicker is independent and varies a light around the
 * intensity read in Awake.
 */
#include "game/world/Blast.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/services/Device.h"
#include "game/level/GameManager.h"
#include "game/player/CameraShaking.h"
#include "game/world/Noise.h"
#include "packages/character/ThirdPersonCamera.h"

namespace zn {

void Blast::describe(Type<Blast>& t) {
    t.field("flashIntensity", &Blast::flashIntensity)
        .field("flashTime", &Blast::flashTime)
        .field("shakeRadius", &Blast::shakeRadius)
        .field("shakeTime", &Blast::shakeTime)
        .field("shakeAmount", &Blast::shakeAmount)
        .field("destroyAfter", &Blast::destroyAfter);
}
ZN_COMPONENT(Blast)

void Blast::OnEnable() {
    age_ = 0;
    if (destroyAfter > 0 && scene()) scene()->destroy(&object(), destroyAfter);
    if (auto* l = object().getComponentInChildren<Light>()) l->intensity = flashIntensity;
    device::vibrate();
    // The player's camera takes the kick the way a gun's recoil does: the follow camera
    // steps aside while the shake runs and takes over again when it ends.
    Object* cam = GameManager::instance ? GameManager::instance->player_Cam : nullptr;
    auto* view = cam ? cam->getComponent<Camera>() : nullptr;
    auto* shake = cam ? cam->getComponent<CameraShaking>() : nullptr;
    // Without an active player camera that can shake, the flash and the vibration still happen.
    if (!view || !view->isActiveAndEnabled() || !shake) return;
    if (glm::length(cam->transform().position() - transform().position()) > shakeRadius) return;
    if (auto* follow = cam->getComponent<ThirdPersonCamera>()) follow->setEnabled(false);
    shake->setEnabled(false);  // re-enabled below, so it takes the camera's pose of now
    shake->shakeDuration = shakeTime;
    shakenCamera_ = shake->id();
    // Saved before it is overwritten, so that giveBackCamera can restore it.
    cameraAmount_ = shake->shakeAmount;
    shake->shakeAmount = shakeAmount;
    shake->setEnabled(true);
    shake->shaketrue = true;
}

void Blast::giveBackCamera() {
    // The camera may have been destroyed since, in which case the lookup gives null and only the
    // id is cleared.
    if (auto* shake = dynamic_cast<CameraShaking*>(findLiveComponent(shakenCamera_))) shake->shakeAmount = cameraAmount_;
    shakenCamera_ = 0;
}

void Blast::OnDisable() {
    // Covers a blast switched off in mid-shake, when Update can no longer return the amount.
    if (shakenCamera_) giveBackCamera();
}

void Blast::Update() {
    // Keeps running past the flash while a shake amount is still owed, as when shakeTime is longer
    // than flashTime.
    if (age_ > flashTime && !shakenCamera_) return;
    age_ += time().deltaTime;
    if (shakenCamera_ && age_ >= shakeTime) giveBackCamera();
    if (auto* l = object().getComponentInChildren<Light>()) {
        // Squaring makes the light drop fast at first and then tail off: at 0.35 of 0.7 seconds k
        // is 0.5, so an intensity of 9 is down to 2.25. The clamp holds it at 0 afterwards.
        const float k = std::max(0.0f, 1 - age_ / flashTime);
        l->intensity = flashIntensity * k * k;
    }
}

void Flicker::describe(Type<Flicker>& t) { t.field("amount", &Flicker::amount).field("speed", &Flicker::speed); }
ZN_COMPONENT(Flicker)

void Flicker::Awake() {
    if (auto* l = object().getComponent<Light>()) base_ = l->intensity;
    // Each fire its own rhythm, without drawing on the game's random sequence.
    phase_ = float(object().id() % 97) * 1.37f;
}

void Flicker::Update() {
    phase_ += time().deltaTime * speed;
    // Maps noise 0..1 to -1..1: with amount 0.35, noise 0 gives 0.65 of the base, 0.5 the base
    // itself and 1 gives 1.35.
    if (auto* l = object().getComponent<Light>()) l->intensity = base_ * (1 + amount * (2 * Noise::perlin(phase_, 0.5f) - 1));
}

}  // namespace zn
