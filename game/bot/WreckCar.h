#pragma once
// The bot's way to wreck a car: it takes what the player has that hurts a car, then walks up
// to the car's side and swings the hammer, or stands off and shoots while the crosshair
// shows the car, until the car blows up. Bare hands do nothing to a car, so with only the
// punch button shown it taps the WEAPON button until the hammer or the gun is in hand.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class CarScript;

class WreckCar {
public:
    float swingReach = 1.45f;  // from the car's centre line to where it stands to swing
    float gunRange = 7;        // how far from the car it stands to shoot
    float aimHeight = 0.3f;    // where on the car the crosshair is put, above its centre

    // One frame of wrecking `car`; true once it is destroyed.
    bool play(BotHands& hands, const CarScript& car);
    // Lets go of the fire button and the stick.
    void pause(BotHands& hands);

private:
    enum class Tool { None, Hammer, Gun };
    Tool toolInHand(BotHands& hands);
    void swing(BotHands& hands, const CarScript& car);
    void shoot(BotHands& hands, const CarScript& car);
    Vec3 standPoint(const BotHands& hands, const CarScript& car, float reach) const;

    const CarScript* car_ = nullptr;
    int healthAtSwing_ = -1;
    int misses_ = 0;
    double lastSwing_ = -10, lastSwitch_ = -10;
    double blockedSince_ = -1;  // since when the crosshair has been off the car, or -1
};

}  // namespace zn
