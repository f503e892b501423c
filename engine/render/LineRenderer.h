#pragma once
// A polyline drawn as a camera-facing ribbon: patrol paths, laser sights, tracers.
#include <string>
#include <vector>

#include "engine/render/EffectRenderer.h"

namespace zn {

template <class T> class Type;

class LineRenderer : public EffectRenderer {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // false: positions are local to the object
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    bool additive = false;
    std::string texture;

    int positionCount() const { return int(positions.size()); }
    // Grows or shrinks the list; new points repeat the last one (or the origin).
    void setPositionCount(int count);
    // Ignored (logged) outside 0..count-1.
    void setPosition(int index, const Vec3& p);
    Vec3 getPosition(int index) const;

    void buildEffects(const EffectCamera& camera, std::vector<EffectBatch>& out) override;
    static void describe(Type<LineRenderer>& t);
};

}  // namespace zn
