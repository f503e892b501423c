#pragma once
// The integer health pair shared by enemies, pedestrians and cars. Owners lower `health`
// and decide death themselves; this component only remembers the starting value.
#include "engine/core/TypeRegistry.h"

namespace zn {

class HealthManager : public Component {
public:
    static void describe(Type<HealthManager>& t);

    int maxHealth = 100;
    int health = 100;

    void Awake() override { maxHealth = health; }
};

}  // namespace zn
