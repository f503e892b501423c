#pragma once
// A plain mover for test rigs and simple scenes: turns with "Horizontal" and walks
// along its facing with "Vertical".
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Player : public Component {
public:
    static void describe(Type<Player>& t);

    float movementSpeed = 10;  // units per second
    float turningSpeed = 60;   // degrees per second

    void Update() override;
};

}  // namespace zn
