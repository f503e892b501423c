#pragma once
// A light at its object: the sun or moon (directional, along the object's forward, with an
// optional shadow map), a street lamp (point) or a lamp head (spot, along forward).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderData.h"

namespace zn {

template <class T> class Type;

class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color{1, 1, 1, 1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;  // full cone angle, degrees
    ShadowMode shadows = ShadowMode::None;

    LightItem item() const;
    static void describe(Type<Light>& t);
};

}  // namespace zn
