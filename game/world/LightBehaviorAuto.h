#pragma once
// A light whose intensity follows a drawn curve over a repeating cycle of `GraphScaleX`
// seconds: intensity = LightCurve(elapsed / GraphScaleX) / GraphScaleY. The cycle starts
// again each time the light is enabled.
#include "engine/core/TypeRegistry.h"

namespace zn {

class Light;

class LightBehaviorAuto : public Component {
public:
    static void describe(Type<LightBehaviorAuto>& t);

    Curve LightCurve;        // over normalised time 0..1
    float GraphScaleX = 1;   // seconds per cycle
    float GraphScaleY = 1;   // divides the curve's value
    float startTime = 0;     // game time the cycle began
    Light* lightSource = nullptr;

    void Start() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace zn
