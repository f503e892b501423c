#pragma once
// A bot step: break a prop the hammer breaks (a fuse box, a generator against a wall) the
// way a player does. It takes the hammer through the weapon button, walks to a spot in
// front of the prop, turns to it and swings until the prop breaks; bareHands steps the
// weapon button on afterwards until the punch button shows again.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class Object;

class SmashProp {
public:
    float reach = 0.6f;        // how far from the prop's front the bot stands to swing
    float halfDepth = 0.2f;    // half the prop's depth, front to back
    double swingEvery = 0.5;   // seconds between swings: a swing in progress takes no new one

    // One frame of the step; true once `prop` is broken or gone.
    bool play(BotHands& hands, Object* prop);
    static bool broken(const Object* prop);
    // Steps the weapon button on until the hands are bare (the punch button shows); true
    // once they are. Fights go quicker with fists than with the hammer's slow combo.
    bool bareHands(BotHands& hands);

private:
    // Presses the weapon button until the hammer shows in the hand; true once it does.
    bool takeHammer(BotHands& hands);
    bool pressWeaponButton(BotHands& hands);
    double lastSwing_ = -10, lastWeaponPress_ = -10;
};

}  // namespace zn
