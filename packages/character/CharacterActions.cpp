/*
 * Maps each action to its fixed rule, held in a static table built on the first call and returned
 * by reference.
 */
#include "packages/character/CharacterActions.h"

namespace zn {

const CharacterActionRule& actionRule(CharacterAction a) {
    static const std::vector<std::string> locomotion{kFreeMovement, kFreeCrouch};
    // Rows must keep the enum's order, since the action's value is the index: Taunt is 4, the
    // fifth row.
    static const CharacterActionRule rules[] = {
        {"Firing", {kFreeMovement}, {kFreeMovement, "Fire"}},
        {"KnockOut", locomotion, {"KnockOutAnim3"}},
        {"CounterKnockOut", locomotion, {"CounterKnockOutAnim1"}},
        {"CounterKnockOut2", locomotion, {"CounterKnockOut2Anim1"}},
        {"Taunt", locomotion, {"TauntAnim1"}},
        {"Melee1", locomotion, {}},
        {"Melee2", locomotion, {}},
        {"Melee3", locomotion, {}},
    };
    return rules[int(a)];
}

}  // namespace zn
