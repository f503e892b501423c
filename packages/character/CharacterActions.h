#pragma once
// The animation requests the combat layer makes of the character controller: each one
// is allowed to start only from certain base-layer states and to end only from others.
#include <string>
#include <vector>

namespace zn {

enum class CharacterAction { Firing, KnockOut, CounterKnockOut, CounterKnockOut2, Taunt, Melee1, Melee2, Melee3 };

struct CharacterActionRule {
    const char* flag;                      // the animation flag the request turns on
    std::vector<std::string> startStates;  // the current state must be one of these to start
    std::vector<std::string> endStates;    // ... and one of these to end; empty: always ends
};

const CharacterActionRule& actionRule(CharacterAction a);

// The flag every action request turns on beside its own: the animator's "busy" flag,
// read by the locomotion states so they do not take over mid-attack.
inline constexpr const char* kActionFlag = "IsJumping";

// The base-layer states in which the player walks, runs or crouches freely.
inline constexpr const char* kFreeMovement = "Free Movement";
inline constexpr const char* kFreeCrouch = "Free Crouch";

}  // namespace zn
