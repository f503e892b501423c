#include "engine/render/Light.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

ZN_ENUM(zn::LightType, "Directional", "Point", "Spot")
ZN_ENUM(zn::ShadowMode, "None", "Hard", "Soft")

namespace zn {

LightItem Light::item() const {
    LightItem l;
    l.type = type;
    l.position = transform().position();
    l.direction = transform().forward();
    l.color = color;
    l.intensity = std::max(0.0f, intensity);
    l.range = std::max(0.0f, range);
    l.spotAngle = std::clamp(spotAngle, 1.0f, 179.0f);
    l.shadows = shadows;
    return l;
}

void Light::describe(Type<Light>& t) {
    // Scene files name the component in "type", so they give the light's kind as
    // "lightType"; "type" serves code and scripts that set fields by name.
    t.field("type", &Light::type)
        .field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("spotAngle", &Light::spotAngle)
        .field("shadows", &Light::shadows);
}
ZN_COMPONENT(Light)

}  // namespace zn
