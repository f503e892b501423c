/*
 * OnEnable starts a timed sequence that deactivates the whole object, so the next activation
 * begins a new countdown.
 */
#include "game/player/MuzzleFlash.h"

#include "engine/core/Object.h"

namespace zn {

void MuzzleFlash::describe(Type<MuzzleFlash>& t) { t.field("lifetime", &MuzzleFlash::lifetime); }
ZN_COMPONENT(MuzzleFlash)

void MuzzleFlash::OnEnable() { startSequence(fade(), "fade"); }

Sequence MuzzleFlash::fade() {
    co_await wait(lifetime);
    object().SetActive(false);
}

}  // namespace zn
