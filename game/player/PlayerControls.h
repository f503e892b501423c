#pragma once
// Turns the attack controls into the player's operations, the same for every input: the
// HUD's attack button holds "Fire1", the special-attack button "E", the taunt button "T";
// on a desktop the mouse, Left Ctrl, E and T do the same. What "Fire1" does follows the
// weapon mode: bare hands punch, the melee weapon swings, a gun fires while held.
// It drives the body the HUD chose for this level (the level controller's player).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerScript;

class PlayerControls : public Component {
public:
    std::string attackButton = "Fire1";
    std::string specialKey = "E";
    std::string tauntKey = "T";

    void Update() override;
    static void describe(Type<PlayerControls>& t);

private:
    PlayerScript* player() const;
    bool firing_ = false;
};

}  // namespace zn
