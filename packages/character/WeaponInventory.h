#pragma once
// The guns a character carries, one held at a time. Slots are numbered from 1; slot 0
// and any slot past the last hold nothing (the kit's convention: 9 means bare hands).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class WeaponInventory : public Component {
public:
    static void describe(Type<WeaponInventory>& t);

    std::vector<Object*> weapons;  // the gun objects in the hand, in slot order
    int current = 0;               // the slot held, 0 for none

    // Shows the gun of slot n and hides the others.
    void changeWeapon(int n);
    // The gun object held, nullptr for none.
    Object* held() const;

    void Start() override;
};

}  // namespace zn
