/*
 * Draws a flare as one additive quad facing the camera, rebuilt on each call from the object's
 * position and the brightness.
 */
#include "engine/render/LensFlare.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

void LensFlare::buildEffects(const EffectCamera& cam, std::vector<EffectBatch>& out) {
    if (brightness <= 0) return;
    Vec3 pos = transform().position();
    Vec3 toCam = cam.position - pos;
    float dist = glm::length(toCam);
    // Too close to the camera there is no reliable direction to divide out.
    if (dist < 1e-3f) return;
    EffectBatch b;
    b.texture = textureByName(texture);
    b.blend = BlendMode::Additive;
    // Pulled towards the camera by half its size so the lamp it sits on does not cut it.
    float half = size * std::max(0.0f, brightness) * 0.5f;
    // Capped at half the distance so the quad stays in front of the camera: with half = 1 it moves
    // 1 unit at distance 10, but only 0.5 at distance 1.
    Vec3 at = pos + toCam / dist * std::min(half, dist * 0.5f);
    float strength = std::min(1.0f, brightness);
    Vec4 c{color.r * strength, color.g * strength, color.b * strength, color.a};
    effects::addQuad(b, at, cam.right * half, cam.up * half, c);
    b.sortDepth = dist;
    out.push_back(std::move(b));
}

void LensFlare::describe(Type<LensFlare>& t) {
    t.field("brightness", &LensFlare::brightness)
        .field("color", &LensFlare::color)
        .field("size", &LensFlare::size)
        .field("texture", &LensFlare::texture);
}
ZN_COMPONENT(LensFlare)

}  // namespace zn
