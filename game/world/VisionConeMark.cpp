/*
 * `Start` lays the floor sprite out once from the box, while `LateUpdate` recolours it and
 * rebuilds the edge line from the box and the lens. Both take their colour from `shown()`, which
 * follows the PlayerDetected on the same object.
 */
#include "game/world/VisionConeMark.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/PlayerDetected.h"

namespace zn {

void VisionConeMark::describe(Type<VisionConeMark>& t) {
    t.field("floor", &VisionConeMark::floor)
        .required("the ground glow that shows where the camera sees")
        .field("edges", &VisionConeMark::edges)
        .field("eye", &VisionConeMark::eye)
        .field("floorHeight", &VisionConeMark::floorHeight)
        .field("color", &VisionConeMark::color)
        .field("alertColor", &VisionConeMark::alertColor)
        .check("floor", [](const VisionConeMark& m) {
            return m.object().getComponent<BoxCollider>() ? "" : "a cone mark draws the BoxCollider on its own object";
        });
}
ZN_COMPONENT(VisionConeMark)

void VisionConeMark::Start() {
    zone_ = object().getComponent<PlayerDetected>();
    const auto* box = object().getComponent<BoxCollider>();
    if (!box || !floor) return;
    // The sprite is tipped 90 degrees about x below, so its height runs along the box's z.
    floor->size = Vec2(box->size.x, box->size.z);
    floor->color = color;
    // Flat on the ground under the box, wherever the zone floats.
    Transform& f = floor->transform();
    // Negative for a zone above the floor height: at y 3 it is 0.04 - 3 = -2.96.
    const float down = floorHeight - transform().position().y;
    f.localPosition = box->center + Vec3(0, down, 0);
    f.setLocalEulerAngles(Vec3(90, 0, 0));
}

Color VisionConeMark::shown() const { return zone_ && zone_->castLine ? alertColor : color; }

void VisionConeMark::LateUpdate() {
    if (floor) floor->color = shown();
    const auto* box = object().getComponent<BoxCollider>();
    // The glow has its colour by now, so it works without a line or a lens.
    if (!edges || !eye || !box) return;
    // The far edge of the box on the ground, in world space as the camera turns.
    const Transform& z = transform();
    const Vec3 half = box->size * 0.5f;
    auto onGround = [&](float x) {
        // Box-local corner turned into world space: a box of size (4, 2, 10) gives x of -2 or 2
        // and z of 5 from its centre.
        Vec3 p = z.position() + z.rotation() * (box->center + Vec3(x, 0, half.z));
        p.y = floorHeight;
        return p;
    };
    const Vec3 lens = eye->transform().position();
    edges->setPositionCount(4);
    edges->setPosition(0, onGround(-half.x));
    edges->setPosition(1, lens);
    edges->setPosition(2, onGround(half.x));
    // Repeats the first point to close the triangle of left corner, lens and right corner.
    edges->setPosition(3, onGround(-half.x));
    edges->startColor = edges->endColor = shown();
}

}  // namespace zn
