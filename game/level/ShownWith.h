#pragma once
// Keeps `followers` shown exactly while `leader` is: the HUD's ZOOM and RELOAD buttons
// follow the fire button, so they show only while a gun is held, never with the hammer
// or bare hands. Sits on an object that stays active (the followers' parent).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ShownWith : public Component {
public:
    Object* leader = nullptr;
    std::vector<Object*> followers;

    static void describe(Type<ShownWith>& t);
    void OnEnable() override { follow(); }
    void LateUpdate() override { follow(); }

private:
    void follow();
};

}  // namespace zn
