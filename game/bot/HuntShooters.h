#pragma once
// A bot step for the shooter kit's gunmen (a CharacterHealth with an AI fighter): go for the
// nearest one still standing and take it down as a player does, with the hammer (or fists)
// from up close, or with the gun from range, putting the crosshair on it and firing while
// it shows green.
#include <functional>

namespace zn {

class BotHands;
class CharacterHealth;

class HuntShooters {
public:
    float swingDistance = 1.0f;  // how close it steps for a swing
    float gunRange = 10;         // how close it comes to shoot
    float closeRange = 2.5f;     // how close it comes when something blocks the shot
    float aimHeight = 1.1f;      // where on a gunman the crosshair goes, above its feet
    // Which gunmen to go for; every living one when unset.
    std::function<bool(const CharacterHealth&)> wanted;

    // One frame against the nearest wanted gunman; false (hands let go) when none is left.
    bool step(BotHands& hands);
    CharacterHealth* nearest(BotHands& hands) const;

private:
    double lastSwing_ = -10, blockedSince_ = -1;
};

}  // namespace zn
