#pragma once
// The aiming crosshair of a gun camera: while this component is enabled its reticle
// (a HUD image object) is shown, and hidden when it is disabled, so the level turns the
// crosshair on in gun mode by enabling the component on the player camera.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Crosshair : public Component {
public:
    static void describe(Type<Crosshair>& t);

    Object* reticle = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace zn
