/*
 * Callers use the static landed, which finds or creates the scene's one component and passes the
 * blow to Hit. Hit moves this object to the point of impact, fires the effects that Awake built as
 * its children and sets the timers. Update runs the light and focus timers down in real time,
 * while holdTime slows the game and restores it.
 */
#include "game/player/HitFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "game/level/GameManager.h"
#include "packages/character/ThirdPersonCamera.h"

namespace zn {

void HitFeedback::describe(Type<HitFeedback>& t) {
    t.field("stopScale", &HitFeedback::stopScale)
        .field("stopSeconds", &HitFeedback::stopSeconds)
        .field("knockOutStopSeconds", &HitFeedback::knockOutStopSeconds)
        .field("pushIn", &HitFeedback::pushIn)
        .field("pushInSeconds", &HitFeedback::pushInSeconds)
        .field("focusSeconds", &HitFeedback::focusSeconds);
}
ZN_COMPONENT(HitFeedback)

namespace {
constexpr float kLightSeconds = 0.12f;
constexpr float kLightIntensity = 3.5f;

// Looked up at each use, so a changed player camera is picked up; callers must expect null.
ThirdPersonCamera* followCamera() {
    if (!GameManager::instance || !GameManager::instance->player_Cam) return nullptr;
    return GameManager::instance->player_Cam->getComponent<ThirdPersonCamera>();
}
}  // namespace

void HitFeedback::landed(Object& victim, const Vec3& where, bool knockOut) {
    Scene* scene = victim.scene();
    // A victim that belongs to no scene gets no effects.
    if (!scene) return;
    HitFeedback* f = scene->findComponent<HitFeedback>(true);
    if (!f) {
        Object* o = scene->createObject("HitFeedback");
        f = o->addComponent<HitFeedback>();
    }
    if (f) f->Hit(victim, where, knockOut);
}

void HitFeedback::Awake() {
    Scene* s = scene();
    if (!s) return;
    // All three effect objects are children of this transform, so the one setPosition in Hit
    // brings them to the blow.
    Object* sparks = s->createObject("HitSparks", &transform());
    sparks_ = sparks->addComponent<ParticleSystem>();
    sparks_->applyPreset("sparks");
    sparks_->playOnAwake = false;
    // Nothing is emitted by the systems on their own account; Hit asks for the number of particles
    // each blow needs.
    sparks_->burst = 0;
    sparks_->spread = 180;
    sparks_->speed = 4.5f;
    sparks_->lifetime = 0.35f;
    Object* flash = s->createObject("HitFlash", &transform());
    flash_ = flash->addComponent<ParticleSystem>();
    flash_->applyPreset("muzzleFlash");
    flash_->playOnAwake = false;
    flash_->burst = 0;
    flash_->speed = 0.2f;
    flash_->spread = 180;
    flash_->lifetime = 0.1f;
    flash_->startSize = 0.7f;
    flash_->endSize = 0.2f;
    flash_->startColor = {1, 1, 0.92f, 1};
    Object* light = s->createObject("HitLight", &transform());
    light_ = light->addComponent<Light>();
    light_->type = LightType::Point;
    light_->range = 5;
    // The light starts dark and Update gives it its brightness from lightLeft_.
    light_->intensity = 0;
    light_->color = {1, 0.9f, 0.75f, 1};
}

void HitFeedback::Update() {
    // The light fades in real time: it lights the frozen moment and is gone after it.
    if (light_) {
        // Stopping at zero keeps the intensity from going negative. With 0.06 s of the 0.12 s
        // left, the light stands at half strength, 1.75.
        lightLeft_ = std::max(0.0f, lightLeft_ - time().unscaledDeltaTime);
        light_->intensity = kLightIntensity * (lightLeft_ / kLightSeconds);
    }
    // The countdown runs while something is focused, since the first test cuts off the
    // subtraction.
    if (focused_ && (focusLeft_ -= time().unscaledDeltaTime) <= 0) {
        // The camera's focus is cleared only if it is still the one set here, so a focus chosen
        // elsewhere stays.
        if (ThirdPersonCamera* cam = followCamera(); cam && cam->focus == focused_) cam->focus = nullptr;
        focused_ = nullptr;
    }
}

void HitFeedback::Hit(Object& victim, const Vec3& where, bool knockOut) {
    transform().setPosition(where);
    if (sparks_) sparks_->Emit(knockOut ? 40 : 18);
    if (flash_) flash_->Emit(knockOut ? 3 : 2);
    lightLeft_ = kLightSeconds;
    // The stop is for the eye: runs that draw nothing (tests, the headless bot) keep the
    // game's own timing.
    const bool drawn = Engine::exists() && Engine::current().system<RenderSystem>() != nullptr;
    // A blow landing during a stop doesn't start a second one, and a time scale other than 1 is
    // left to whoever set it.
    if (drawn && !holding_ && time().timeScale == 1.0f)
        startSequence(holdTime(knockOut ? knockOutStopSeconds : stopSeconds), "HoldTime");
    // The follow camera keeps the one being fought in frame, and leans in on a knock-out.
    if (ThirdPersonCamera* cam = followCamera()) {
        // When the one hit is what the camera already follows, the focus stays as it was.
        if (&victim != cam->target) {
            cam->focus = focused_ = &victim;
            focusLeft_ = focusSeconds;
        }
        if (knockOut) cam->PushIn(pushIn, pushInSeconds);
    }
}

Sequence HitFeedback::holdTime(float seconds) {
    holding_ = true;
    time().timeScale = stopScale;
    // The wait must be in real time: at a scale of 0.05, 0.07 s of game time would take 1.4 real
    // seconds.
    co_await waitRealtime(seconds);
    if (time().timeScale == stopScale) time().timeScale = 1;
    holding_ = false;
}

}  // namespace zn
