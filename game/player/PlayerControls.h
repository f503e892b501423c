#pragma once
// Turns the attack controls into the player's operations, the same for every input: the
// HUD's attack buttons hold "Fire1", the special-attack button "E", the taunt button "T";
// on a desktop the mouse, Left Ctrl, E and T do the same. "Fire1" attacks with what is
// in the hand: a shown gun fires while held, the shown hammer swings the melee combo,
// bare hands punch. It sits on each player body and drives the body the HUD chose for
// this level (the level controller's player), else the PlayerScript beside it.
//
// While a gun fires, the shots come at `shotInterval`, each with its crosshair pulse and
// recoil shake, ended `recoilTime` later; an animation controller whose fire clip calls
// WeaponFire itself sets `shotsFromAnimation` instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerScript;

class PlayerControls : public Component {
public:
    static void describe(Type<PlayerControls>& t);

    std::string attackButton = "Fire1";
    std::string specialKey = "E";
    std::string tauntKey = "T";
    float shotInterval = 0.3f;
    float recoilTime = 0.12f;
    bool shotsFromAnimation = false;

    void Start() override;
    void Update() override;

private:
    PlayerScript* player() const;
    bool gunInHand(const PlayerScript& p) const;
    bool hammerInHand(const PlayerScript& p) const;
    void stopFiring(PlayerScript* p);
    Sequence shooting(PlayerScript* p);

    bool firing_ = false;
    uint64_t firingBody_ = 0;  // the body that fires, should the level switch bodies
};

}  // namespace zn
