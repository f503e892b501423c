/*
 * Keeps the active state of the gun objects in step with the slot number held, from Start onwards.
 */
#include "packages/character/WeaponInventory.h"

#include "engine/core/Object.h"

namespace zn {

void WeaponInventory::describe(Type<WeaponInventory>& t) {
    t.field("weapons", &WeaponInventory::weapons)
        .field("current", &WeaponInventory::current)
        .op("changeWeapon", &WeaponInventory::changeWeapon);
}
ZN_COMPONENT(WeaponInventory)

void WeaponInventory::Start() { changeWeapon(current); }

void WeaponInventory::changeWeapon(int n) {
    current = n;
    // Slot n is index n - 1: of three guns, 2 shows weapons[1], while 0 or 9 hides all three. Null
    // entries are skipped.
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i]) weapons[i]->SetActive(int(i) + 1 == n);
}

Object* WeaponInventory::held() const {
    if (current < 1 || current > int(weapons.size())) return nullptr;
    return weapons[current - 1];
}

}  // namespace zn
