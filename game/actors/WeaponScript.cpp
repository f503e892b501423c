/*
 * Plays the effects of a shot; the damage is only stored here, and WeaponManagerScript reads and
 * applies it.
 */
#include "game/actors/WeaponScript.h"

#include "game/actors/Links.h"

namespace zn {

void WeaponScript::describe(Type<WeaponScript>& t) {
    t.field("damage", &WeaponScript::damage)
        .field("fireSound", &WeaponScript::fireSound)
        .field("muzzleFlash", &WeaponScript::muzzleFlash)
        .op("Fire", &WeaponScript::Fire);
}
ZN_COMPONENT(WeaponScript)

void WeaponScript::Fire() {
    // An empty sound name makes the shot silent.
    if (!fireSound.empty()) actors::playOneShot(object(), fireSound);
    if (muzzleFlash) muzzleFlash->SetActive(true);
}

}  // namespace zn
