#pragma once
// Shows a security camera's field of view so a player can see what would fail the level: a
// glow on the ground over exactly the zone's box and the two edges of the cone from the
// lens to the box's far corners. Both are sized from the zone's own BoxCollider, so what is
// drawn is what sees; they turn to `alertColor` while the player stands inside the zone.
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class LineRenderer;
class PlayerDetected;
class SpriteRenderer;

class VisionConeMark : public Component {
public:
    static void describe(Type<VisionConeMark>& t);

    SpriteRenderer* floor = nullptr;  // a flat sprite on a child of the zone
    LineRenderer* edges = nullptr;    // world-space line, redrawn as the camera turns
    Object* eye = nullptr;            // where the edges start (the lens)
    float floorHeight = 0.04f;        // world height of the ground glow
    Color color{1, 0.25f, 0.1f, 0.5f};
    Color alertColor{1, 0, 0, 0.8f};

    void Start() override;
    void LateUpdate() override;

private:
    Color shown() const;
    PlayerDetected* zone_ = nullptr;
};

}  // namespace zn
