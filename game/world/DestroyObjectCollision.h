#pragma once
// A one-shot zone that removes the vehicle named "Van" that drives into it, then switches
// its own collider off: a second van passes untouched.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class DestroyObjectCollision : public Component {
public:
    static void describe(Type<DestroyObjectCollision>& t);
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace zn
