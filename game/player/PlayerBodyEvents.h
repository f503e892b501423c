#pragma once
// Sits on a player body (the object with the rig and its animator) and hands the body's
// animation events on to the combat layer on the player object above it: the melee hit
// window and the gun's shot and crosshair pulse.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class PlayerScript;

class PlayerBodyEvents : public Component {
public:
    static void describe(Type<PlayerBodyEvents>& t);

    void SetMeleeHittingTrue();
    void SetMeleeHittingFalse();
    void WeaponFire();
    void waitforCrossTweening();
    void waitforCrossend();

private:
    PlayerScript* owner();
    PlayerScript* owner_ = nullptr;
};

}  // namespace zn
