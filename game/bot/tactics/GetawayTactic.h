#pragma once
// Level 5, "Getaway": read the briefing at the start, go round the car park to the gap in
// its back fence (the watchman at the west gate must not see the player), take the red car
// and drive it through the streets into the garage bay, which completes the level.
#include <vector>

#include "engine/core/Math.h"
#include "game/bot/BotTactic.h"
#include "game/bot/DriveCar.h"
#include "game/bot/ReadBriefing.h"

namespace zn {

class GetawayTactic : public BotTactic {
public:
    GetawayTactic();
    void play(BotHands& hands) override;
    void pause(BotHands& hands) override;

private:
    enum class Phase { Briefing, Sneaking, Driving };

    Phase phase_ = Phase::Briefing;
    std::vector<Vec3> sneak_;  // on foot: round the car park to the gap in its back fence
    size_t sneakNext_ = 0;
    ReadBriefing briefing_;
    DriveCar drive_;
    bool tookMidShot_ = false;
};

}  // namespace zn
