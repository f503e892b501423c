#pragma once
// The shooter kit's searching brain: while enabled it walks towards where the player was
// last seen (or is, when never seen) until close enough to fight. While disabled it does
// nothing.
#include "engine/core/TypeRegistry.h"

namespace zn {

class AIInvestigation : public Component {
public:
    static void describe(Type<AIInvestigation>& t);

    float walkSpeed = 2;
    float stopDistance = 8;
    bool arrived = false;

    void FixedUpdate() override;
    void OnDisable() override;
};

}  // namespace zn
