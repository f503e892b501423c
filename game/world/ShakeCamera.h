#pragma once
// A one-call trigger for the CameraShaker on the same object, bound in scenes to events
// and action lists. It neither buzzes the device nor waits for a running shake.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ShakeCamera : public Component {
public:
    static void describe(Type<ShakeCamera>& t);
    void Shake();
};

}  // namespace zn
