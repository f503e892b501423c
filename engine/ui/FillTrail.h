#pragma once
// A bar's trail: this object's Image fill follows the fill of `source` (another Image),
// rising with it at once but, when it drops, holding for `hold` seconds and then sliding
// down at `speed` (fill per second). Behind the health bar's fill it shows in a light band
// how much the last hits took, as action games' bars do.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class FillTrail : public Component {
public:
    Object* source = nullptr;
    float hold = 0.45f;   // seconds of game time before the trail slides
    float speed = 0.8f;   // fill per second while it slides

    static void describe(Type<FillTrail>& t);
    void OnEnable() override;
    void Update() override;

private:
    float held_ = 0;        // seconds since the source last dropped
    float lastSource_ = 1;  // the source's fill the frame before
};

}  // namespace zn
