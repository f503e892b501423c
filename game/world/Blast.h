#pragma once
// What makes an explosion read on a phone beyond its particles and sound: a bright flash
// of its light that dies away, a shake of the player's camera when it is near enough, and
// a buzz of the device. Runs each time its object is switched on.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Blast : public Component {
public:
    static void describe(Type<Blast>& t);

    float flashIntensity = 9;
    float flashTime = 0.7f;     // seconds for the light to die away
    float shakeRadius = 35;     // the camera shakes only this close
    float shakeTime = 0.45f;
    float shakeAmount = 0.3f;   // the camera's own (recoil) amount comes back afterwards
    float destroyAfter = 0;     // seconds until a spawned blast removes itself; 0 keeps it

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void giveBackCamera();
    float age_ = 0;
    uint64_t shakenCamera_ = 0;  // the camera component whose amount is to be put back
    float cameraAmount_ = 0;
};

// A fire's light: flickers round its starting intensity while the object is on.
class Flicker : public Component {
public:
    static void describe(Type<Flicker>& t);

    float amount = 0.35f;  // fraction of the intensity it swings by
    float speed = 9;

    void Awake() override;
    void Update() override;

private:
    float base_ = 1;
    float phase_ = 0;
};

}  // namespace zn
