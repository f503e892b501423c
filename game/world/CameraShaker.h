#pragma once
// The explosion shake of a camera: after `waitTime` it wobbles the camera's world position
// with smooth noise in two bands (a slow wide one and a fast narrow one) for `ShakeTime`,
// buzzing the device at the start and at the end. The camera is not put back: it stays
// where the last shaken frame left it.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/world/Noise.h"

namespace zn {

class CameraShaker : public Component {
public:
    static void describe(Type<CameraShaker>& t);

    Object* myTransform = nullptr;
    Vec3 initPos{0, 0, 0};
    float bigRadius = 3;
    float bigSpeed = 0.5f;
    float smallRadius = 0.5f;
    float smallSpeed = 2;
    Noise noiseBigX, noiseBigY, noiseSmallX, noiseSmallY;
    float waitTime = 0;
    float ShakeTime = 0;
    bool ToShake = false;

    // Starts a shake unless one is shaking now; a call during an earlier call's delay
    // starts a second one beside it.
    void ShakeCam();
    Sequence ShakeWait();
    void Update() override;
};

}  // namespace zn
