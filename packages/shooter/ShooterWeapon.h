#pragma once
// A gun of the shooter kit: a shot is a ray from the gun along its forward direction;
// the first thing it meets takes the damage through hit registration.
#include <string>

#include "engine/core/TypeRegistry.h"

namespace zn {

class ShooterWeapon : public Component {
public:
    static void describe(Type<ShooterWeapon>& t);

    float damage = 20;
    float range = 60;
    float fireInterval = 0.6f;  // seconds of game time between shots
    std::string fireSound = "gunshot";
    int shotsFired = 0;

    // Fires when the gun is ready; false while it is still cooling down.
    bool Fire();
    bool ready() const;

private:
    double lastShot_ = -1e9;
};

}  // namespace zn
