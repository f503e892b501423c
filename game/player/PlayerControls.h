#pragma once
// The attack controls: the HUD's attack buttons hold keys ("Fire1" for the punch, hammer
// and fire buttons, "E" for the special attack, "T" for the taunt), and so do the mouse
// and the keyboard on a desktop. "Fire1" attacks with what is in the hand: a shown gun
// fires while held, the shown hammer swings the melee combo, bare hands punch.
//
// While a gun fires, the shots come at `shotInterval`, each with its crosshair pulse and
// recoil shake, ended `recoilTime` later; an animation controller whose fire clip calls
// WeaponFire itself sets `shotsFromAnimation` instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerScript;
class ThirdPersonController;

class PlayerControls : public Component {
public:
    static void describe(Type<PlayerControls>& t);

    std::string attackKey = "Fire1";
    std::string specialKey = "E";
    std::string tauntKey = "T";
    float shotInterval = 0.3f;
    float recoilTime = 0.12f;
    bool shotsFromAnimation = false;

    void Start() override;
    void Update() override;

private:
    bool gunInHand() const;
    bool hammerInHand() const;
    Sequence shooting();

    PlayerScript* ps_ = nullptr;
    ThirdPersonController* motor_ = nullptr;
    bool firing_ = false;
};

}  // namespace zn
