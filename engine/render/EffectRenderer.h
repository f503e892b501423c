#pragma once
// The base of blended, camera-facing effects: particles, lines, sprites and flares. Each
// frame the renderer asks every one that a camera shows for its triangles.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderData.h"

namespace zn {

struct EffectCamera {
    Vec3 position;
    Vec3 right, up, forward;
};

class EffectRenderer : public Component {
public:
    virtual void buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) = 0;
};

namespace effects {

// Two triangles centred on `center` spanning +-halfRight and +-halfUp.
void addQuad(EffectBatch& b, const Vec3& center, const Vec3& halfRight, const Vec3& halfUp, const Vec4& color);
// A quad from `from` to `to` of this width, turned to face the camera.
void addStreak(EffectBatch& b, const Vec3& from, const Vec3& to, float width, const Vec3& eye, const Vec4& colorFrom,
               const Vec4& colorTo);
inline Vec4 rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color mix(const Color& a, const Color& b, float t);

}  // namespace effects
}  // namespace zn
