#pragma once
// A zone that parks the story character (any object whose name holds "Cousin"): it can
// set the character's rotation and pin it there (body kinematic, navigation agent stopped),
// and can stop its death failing the level.
#include "engine/core/TypeRegistry.h"

namespace zn {

class Rotate_Axis : public Component {
public:
    static void describe(Type<Rotate_Axis>& t);

    float x = 0, y = 0, z = 0;  // local Euler angles imposed on the character
    bool changeRotation = false;
    bool isNPCAlone = false;

    void OnTriggerEnter(Collider& other) override;
};

}  // namespace zn
