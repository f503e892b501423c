#include "packages/shooter/HitRegistration.h"

#include <cmath>

#include "engine/core/Object.h"
#include "packages/shooter/Peer.h"

namespace zn {

Damageable* damageableOf(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* d = dynamic_cast<Damageable*>(c.get())) return d;
    return nullptr;
}

bool registerHit(const ShotHit& hit) {
    if (!hit.object) return false;
    if (Damageable* d = damageableOf(*hit.object)) {
        if (!d->registersHits()) return false;
        d->OnTakenHit(hit);
        return true;
    }
    // A character of another kit (the player's third-person body) takes the shot through
    // the damage operation its controller registers.
    for (Object* p = hit.object; p; p = p->parent())
        for (auto& c : p->components())
            if (peer::hasOp(c.get(), "Damage")) return peer::call(c.get(), "Damage", {int(std::lround(hit.damage))});
    return false;
}

}  // namespace zn
