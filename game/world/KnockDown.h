#pragma once
// A blow that throws a character over: when its object is switched on (a breaking prop's
// follow-up, say) or its operation runs, it sends the target's impact ragdoll along this
// object's forward axis from this object's position, and can deal the character a hit
// with the fall. It is how a level throws a guard down a flight of stairs.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class KnockDown : public Component {
public:
    static void describe(Type<KnockDown>& t);

    Object* target = nullptr;  // the character with the StairDismount to throw
    int damage = 0;            // the hit its EnemyAI takes with the fall; 0 for none
    bool knockOnEnable = true;

    void OnEnable() override;
    // Throws the target; false when it has no StairDismount.
    bool Knock();
};

}  // namespace zn
