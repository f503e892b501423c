/*
 * Every event takes the same path: owner finds the PlayerScript above this body and the operation
 * of the same name is called on it. With no PlayerScript above, the event is dropped.
 */
#include "game/player/PlayerBodyEvents.h"

#include "engine/core/Object.h"
#include "game/player/PlayerScript.h"

namespace zn {

// Events reach these operations by the registered strings, so a renamed string must be changed in
// the clips too.
void PlayerBodyEvents::describe(Type<PlayerBodyEvents>& t) {
    t.op("SetMeleeHittingTrue", &PlayerBodyEvents::SetMeleeHittingTrue)
        .op("SetMeleeHittingFalse", &PlayerBodyEvents::SetMeleeHittingFalse)
        .op("WeaponFire", &PlayerBodyEvents::WeaponFire)
        .op("waitforCrossTweening", &PlayerBodyEvents::waitforCrossTweening)
        .op("waitforCrossend", &PlayerBodyEvents::waitforCrossend);
}
ZN_COMPONENT(PlayerBodyEvents)

PlayerScript* PlayerBodyEvents::owner() {
    // A failed search is not remembered and runs again at the next event; a found owner is kept
    // from then on.
    if (!owner_) owner_ = object().getComponentInParent<PlayerScript>();
    return owner_;
}

void PlayerBodyEvents::SetMeleeHittingTrue() { if (auto* p = owner()) p->SetMeleeHittingTrue(); }
void PlayerBodyEvents::SetMeleeHittingFalse() { if (auto* p = owner()) p->SetMeleeHittingFalse(); }
void PlayerBodyEvents::WeaponFire() { if (auto* p = owner()) p->WeaponFire(); }
void PlayerBodyEvents::waitforCrossTweening() { if (auto* p = owner()) p->waitforCrossTweening(); }
void PlayerBodyEvents::waitforCrossend() { if (auto* p = owner()) p->waitforCrossend(); }

}  // namespace zn
