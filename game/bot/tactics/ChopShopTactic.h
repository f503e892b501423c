#pragma once
// Level 2, the chop shop: read the briefing, put the yard's guards down, then wreck the car
// the objective arrow points at, one after another, until the level is complete.
#include "game/bot/BotTactic.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/ReadBriefing.h"
#include "game/bot/WreckCar.h"

namespace zn {

class CarScript;

class ChopShopTactic : public BotTactic {
public:
    ChopShopTactic();
    void play(BotHands& hands) override;

private:
    // The car the objective arrow shows, while it is one still to wreck.
    const CarScript* carToWreck() const;

    ReadBriefing briefing_;
    HuntEnemies guards_;
    WreckCar wreck_;
    bool tookMidShot_ = false;
};

}  // namespace zn
