#pragma once
// How the kit's weapons hurt a character: the first Damageable on the hit object or its
// parents takes the hit, when it registers hits at all; a character with no Damageable
// (another kit's body) takes it through its "Damage" operation.
#include "engine/core/Math.h"

namespace zn {

class Object;

struct ShotHit {
    Object* object = nullptr;   // what the shot struck
    Vec3 point{0, 0, 0};
    float damage = 0;
    Object* attacker = nullptr;
};

class Damageable {
public:
    virtual ~Damageable() = default;
    virtual bool registersHits() const = 0;
    virtual void OnTakenHit(const ShotHit& hit) = 0;
};

// The Damageable that answers for `o` (on it or a parent), or nullptr.
Damageable* damageableOf(Object& o);
// Delivers the hit; false when nothing took it.
bool registerHit(const ShotHit& hit);

}  // namespace zn
