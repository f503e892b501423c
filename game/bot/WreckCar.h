#pragma once
// A bot step: wreck a destructible car with the hammer, as a player does it. It takes the
// hammer with the weapon button, walks up beside the car (the side nearer to it when it
// starts on that car), turns to the car and swings until the car blows up, then steps back
// from the wreck so the way on is clear.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class CarScript;

// Taps the HUD's weapon button (at most one tap in 0.4 s) until the hammer is in hand;
// true once it is.
bool takeHammer(BotHands& hands);

class WreckCar {
public:
    float standOff = 1.4f;  // from the car's centre line to where the bot stands to swing
    float stepBack = 1.5f;  // how far it backs off the wreck before it is done

    // One frame of work on `car`; true once it is destroyed and the bot has stepped back.
    bool play(BotHands& hands, CarScript& car);

private:
    const CarScript* car_ = nullptr;  // the car the side below was chosen for
    Vec3 side_{0, 0, 0};              // unit vector from the car's centre line to the bot's side
    double lastSwing_ = -10;
};

}  // namespace zn
