#pragma once
// A textured rectangle in the world: flat in the object's xy plane (radar blips, decals,
// signs) or turned to face the camera (billboards).
#include <string>

#include "engine/render/EffectRenderer.h"

namespace zn {

template <class T> class Type;

class SpriteRenderer : public EffectRenderer {
public:
    std::string sprite;  // texture name; "" draws a plain rectangle
    Color color{1, 1, 1, 1};
    Vec2 size{1, 1};     // world units before the transform's scale
    bool billboard = false;
    bool additive = false;
    bool flipX = false;

    void buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) override;
    static void describe(Type<SpriteRenderer>& t);
};

}  // namespace zn
