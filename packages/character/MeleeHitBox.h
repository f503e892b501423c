#pragma once
// A fist or foot of the character kit's melee system. While the character's animator
// plays one of `activeStates` inside the swing window, the box strikes the first
// character of `targetTags` whose body it touches at its centre, once per swing, and
// calls that victim's hit operation with the victim's own `damage_value`:
// GetHit(damage_value, true, false) on its EnemyAI, or else on its NPCScript.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class ThirdPersonController;

class MeleeHitBox : public Component {
public:
    static void describe(Type<MeleeHitBox>& t);

    std::vector<std::string> targetTags{"Enemy", "NPC"};
    std::vector<std::string> activeStates{"PunchCombo"};
    float windowStart = 0.15f;  // normalized time of the state
    float windowEnd = 0.9f;
    float radius = 0.15f;       // reach of the box around its centre
    float bodyRadius = 0.35f;   // a victim's body: an upright capsule on its feet
    float bodyHeight = 1.8f;

    // Strikes what the box touches now; the victim struck, or nullptr.
    Object* strike();

    void Start() override;
    void Update() override;

private:
    ThirdPersonController* owner_ = nullptr;
    std::vector<uint64_t> struckThisSwing_;
    std::string swingState_;
    float lastTime_ = 0;
};

// The damage operation of the kit's melee system on one victim.
bool meleeHit(Object& victim);

}  // namespace zn
