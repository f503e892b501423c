#pragma once
// A bot step: walk to each cash pickup still lying in the level, nearest first, as a player
// picks up what the minimap shows. A level's tactic can hold some back for now (one a
// camera watches, one behind a locked gate) with `allowed`.
#include <functional>

#include "engine/core/Math.h"

namespace zn {

class BotHands;
class MoneyScript;

class CollectPickups {
public:
    // Which pickups to go for now, by where they lie; every one when unset.
    std::function<bool(const Vec3&)> allowed;

    // One frame: steers to the nearest allowed pickup still lying. False (and the stick let
    // go) when there is none to go for.
    bool step(BotHands& hands);
    // Pickups in the level not yet taken.
    static int remaining();

private:
    MoneyScript* nearest(const Vec3& from) const;
};

}  // namespace zn
