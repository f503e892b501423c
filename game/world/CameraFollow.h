#pragma once
// Keeps a camera at a fixed offset from a target and looking at it (cutscene cameras).
// With no target it stays where it is.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class CameraFollow : public Component {
public:
    static void describe(Type<CameraFollow>& t);

    Object* target = nullptr;
    Vec3 offset{0, 2, -4};     // from the target, in world axes
    float lookHeight = 1.2f;   // looks at this point above the target's origin

    void LateUpdate() override;
};

}  // namespace zn
