#pragma once
// A bot step: wrecks a car with the hammer as a player does: takes the hammer with the
// weapon button, walks to the car's nearer side, turns to face it and swings until the
// car has blown up. It reads what a player sees: where the car stands, whether it is
// still whole, whether the hammer is in hand and whether a swing is still going.
namespace zn {

class BotHands;
class CarScript;

class WreckCar {
public:
    float standOff = 0.6f;  // from the car's side to where it stands to swing

    // One frame against `car`; true once it is wrecked.
    bool step(BotHands& hands, const CarScript& car);

private:
    double lastWeaponTap_ = -10, lastSwing_ = -10;
};

}  // namespace zn
