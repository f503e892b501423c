#pragma once
// The short recoil shake of the player camera: while `shaketrue` is set it jitters the
// camera's local position inside a sphere of `shakeAmount` until `shakeDuration` has
// counted down, then puts the camera back and hands it to the follow camera again.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class CameraShaking : public Component {
public:
    static void describe(Type<CameraShaking>& t);

    Object* camTransform = nullptr;  // the shaken object; its own when not set
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1;
    bool shaketrue = false;
    Vec3 originalPos{0, 0, 0};

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace zn
