#pragma once
// The gun in an enemy's hand: its damage, its sound and its muzzle flash.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace zn {

class WeaponScript : public Component {
public:
    static void describe(Type<WeaponScript>& t);

    int damage = 10;
    std::string fireSound;
    Object* muzzleFlash = nullptr;

    // Sound once on the gun's audio source and the flash switched on.
    void Fire();
};

}  // namespace zn
