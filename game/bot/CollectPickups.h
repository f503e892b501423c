#pragma once
// A bot step: pick up cash lying about, walking over each pickup (nearest first) along the
// navigation mesh until every one of them is taken.
#include <string>
#include <vector>

namespace zn {

class BotHands;
class Object;

class CollectPickups {
public:
    // One frame of the step; true once every pickup named in `pickups` is taken or gone.
    bool play(BotHands& hands, const std::vector<std::string>& pickups);
    static bool taken(const Object* pickup);
};

}  // namespace zn
