#pragma once
// Lets the shooter kit's guns hurt the player: the kit's shots land on whatever takes hits
// (a Damageable), and the player's body is a character of the character kit, not of the
// shooter kit. This sits on the body and hands each shot to the body's own damage, so a
// gunman's rifle flashes the HUD, costs health and can kill like any other hit.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "packages/shooter/HitRegistration.h"

namespace zn {

class PlayerShotHits : public Component, public Damageable {
public:
    static void describe(Type<PlayerShotHits>& t);

    bool registersHits() const override;
    void OnTakenHit(const ShotHit& hit) override;
};

}  // namespace zn
