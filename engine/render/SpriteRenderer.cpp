/*
 * Builds one textured quad for a sprite on each call, its edges taken from the camera or from the
 * object's own axes, and registers the sprite's fields by name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

void SpriteRenderer::buildEffects(const EffectCamera& cam, std::vector<EffectBatch>& out) {
    EffectBatch b;
    b.texture = textureByName(sprite);
    b.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    const Transform& t = transform();
    Vec3 scale = t.lossyScale();
    Vec3 center = t.position();
    Vec3 right, up;
    if (billboard) {
        // The 0.5 gives half extents from the centre: size.x 2 at scale 3 makes right 3 times the
        // camera's axis.
        right = cam.right * (size.x * scale.x * 0.5f);
        up = cam.up * (size.y * scale.y * 0.5f);
    } else {
        right = t.right() * (size.x * scale.x * 0.5f);
        up = t.up() * (size.y * scale.y * 0.5f);
    }
    if (flipX) right = -right;
    effects::addQuad(b, center, right, up, effects::rgba(color));
    // Straight-line distance, so turning the camera on the spot leaves the order unchanged.
    b.sortDepth = glm::length(center - cam.position);
    out.push_back(std::move(b));
}

void SpriteRenderer::describe(Type<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("size", &SpriteRenderer::size)
        .field("billboard", &SpriteRenderer::billboard)
        .field("additive", &SpriteRenderer::additive)
        .field("flipX", &SpriteRenderer::flipX);
}
ZN_COMPONENT(SpriteRenderer)

}  // namespace zn
