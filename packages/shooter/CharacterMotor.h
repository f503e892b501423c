#pragma once
// The shooter kit's character motor: whether the character lives and holds its weapon
// ready, and the die and resurrect operations. Components on the same object that listen
// (MotorListener) hear OnDead and OnResurrect from it.
#include "engine/core/TypeRegistry.h"

namespace zn {

class MotorListener {
public:
    virtual ~MotorListener() = default;
    virtual void OnDead() = 0;
    virtual void OnResurrect() = 0;
};

class CharacterMotor : public Component {
public:
    static void describe(Type<CharacterMotor>& t);

    bool isAlive = true;
    bool isEquipped = false;  // the weapon is drawn and may fire

    void Die();
    void Resurrect();
};

}  // namespace zn
