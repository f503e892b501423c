#pragma once
// The glow and streaks of a bright light seen through a lens. Brightness scales both its
// size and its strength; 0 or less hides it (pulsing flares dip slightly below 0).
#include <string>

#include "engine/render/EffectRenderer.h"

namespace zn {

template <class T> class Type;

class LensFlare : public EffectRenderer {
public:
    float brightness = 1;
    Color color{1, 0.9f, 0.75f, 1};
    float size = 2;  // world units across at brightness 1
    std::string texture = "flare";

    void buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) override;
    static void describe(Type<LensFlare>& t);
};

}  // namespace zn
