/*
 * Passes a shooter-kit hit on to the ThirdPersonController on the same object, as long as this
 * component is enabled and that body is alive.
 */
#include "game/player/PlayerShotHits.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

void PlayerShotHits::describe(Type<PlayerShotHits>&) {}
ZN_COMPONENT(PlayerShotHits)

bool PlayerShotHits::registersHits() const {
    const auto* body = object().getComponent<ThirdPersonController>();
    return enabled() && body && !body->isDead;
}

void PlayerShotHits::OnTakenHit(const ShotHit& hit) {
    // The test drops zero, negative and NaN damage. Capping at 1000 before rounding keeps the
    // result within int: 12.5 becomes 13, 5000 becomes 1000.
    if (!registersHits() || !(hit.damage > 0)) return;
    // The body counts whole points of health.
    object().getComponent<ThirdPersonController>()->Damage(int(std::lround(std::min(hit.damage, 1000.0f))));
}

}  // namespace zn
