#pragma once
// A bot step: break a breakable prop (a fuse box) the way a player does: with a gun, stand
// back, put the crosshair on it and fire while it shows green; with the hammer, step up to
// its front and swing until it gives.
#include "engine/core/Math.h"

namespace zn {

class BotHands;
class PropHealth;

class SmashProp {
public:
    float gunDistance = 4;      // where it stands to shoot, in front of the prop
    float swingDistance = 0.9f;  // where it stands to swing the hammer
    float aimHeight = 1.2f;     // the prop's middle above its foot

    // One frame against `prop`; false once it is broken (and the hands let go).
    bool step(BotHands& hands, PropHealth& prop);

private:
    double lastSwing_ = -10;
};

}  // namespace zn
