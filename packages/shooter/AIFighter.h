#pragma once
// The shooter kit's fighting brain: while enabled it looks for the player, turns to face
// it, and fires its gun once the player is in range, in sight and under its aim. While
// disabled it does nothing at all.
#include "engine/core/TypeRegistry.h"

namespace zn {

class CharacterMotor;
class ShooterWeapon;

class AIFighter : public Component {
public:
    static void describe(Type<AIFighter>& t);

    float sightRange = 25;
    float fireRange = 15;
    float aimTolerance = 6;  // degrees between facing and the player at which it fires
    float turnSpeed = 180;   // degrees per second: a player who runs sideways can leave its aim
    float eyeHeight = 1.5f;
    float chestHeight = 1.0f;
    ShooterWeapon* weapon = nullptr;
    bool canSeeTarget = false;
    bool hasSeenTarget = false;
    Vec3 lastSeenPosition{0, 0, 0};

    void Awake() override;
    void FixedUpdate() override;
    void OnDisable() override;

    Object* findTarget() const;

private:
    bool inSight(Object& target) const;
    CharacterMotor* motor_ = nullptr;
};

}  // namespace zn
