#include "packages/shooter/HitRegistration.h"

#include "engine/core/Object.h"

namespace zn {

Damageable* damageableOf(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* d = dynamic_cast<Damageable*>(c.get())) return d;
    return nullptr;
}

bool registerHit(const ShotHit& hit) {
    if (!hit.object) return false;
    Damageable* d = damageableOf(*hit.object);
    if (!d || !d->registersHits()) return false;
    d->OnTakenHit(hit);
    return true;
}

}  // namespace zn
