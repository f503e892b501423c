#pragma once
// A pulsing lens flare: it dims by 0.1 every 0.1 s to 0, then climbs in steps of 0.01 and
// 0.1 until it passes 0.6, then dims again, for as long as its object is active.
#include "engine/core/TypeRegistry.h"

namespace zn {

class LensFlare;

class flareControl : public Component {
public:
    static void describe(Type<flareControl>& t);

    static constexpr float kStep = 0.1f;       // seconds between changes
    static constexpr float kFall = 0.1f;       // brightness lost per step while dimming
    static constexpr float kRiseSmall = 0.01f; // the climb: a small step, a wait, a big step
    static constexpr float kRiseBig = 0.1f;
    static constexpr float kTop = 0.6f;        // the climb ends once above this

    LensFlare* flare = nullptr;  // the flare on this object

    // Starts at the scene's start and again whenever the object comes back on.
    void OnEnable() override;
    Sequence Lightcontrol();
    Sequence LightOn();
};

}  // namespace zn
