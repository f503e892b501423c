#pragma once
// A bot step: break a car (or any prop the hammer breaks) the way a player does. It takes
// the hammer through the weapon button, walks to a spot by the target's nearest side (or
// its front), turns to it and swings until the target is wrecked.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class Object;

class WreckCar {
public:
    float reach = 0.6f;        // how far from the target's surface the bot stands to swing
    float halfWidth = 0.9f;    // half the target's size across its sides
    float halfLength = 2.15f;  // and along its length, front to back
    double swingEvery = 0.5;   // seconds between swings: each one plays out before the next
    bool fromFront = false;    // swing only at the target's front (a box against a wall)

    // One frame of the step; true once `target` is wrecked (a car destroyed, a prop broken)
    // or gone.
    bool play(BotHands& hands, Object* target);
    static bool wrecked(const Object* target);
    // Steps the weapon button on until the hands are bare again (the punch button shows);
    // true once they are. Fights go better with fists than with the hammer's slow combo.
    bool putAwayHammer(BotHands& hands);

private:
    // Presses the weapon button until the hammer shows in the hand; true once it does.
    bool takeHammer(BotHands& hands);
    double lastSwing_ = -10, lastWeaponPress_ = -10;
};

}  // namespace zn
