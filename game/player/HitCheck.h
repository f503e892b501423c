#pragma once
// A trigger volume on an enemy's forearm bone: during the enemy's punch window it hurts
// the player it touches, once per punch.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class HitCheck : public Component {
public:
    static void describe(Type<HitCheck>& t);

    Object* eai = nullptr;  // the enemy object whose EnemyAI owns the arm
    std::vector<std::string> HitObjectTags;
    int damage = 0;

    // True when the touch hurt the player.
    bool entered(Object& other);
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace zn
