#pragma once
// How the bot plays the night market: it reads each typed briefing to its end and pages
// through it, knocks out the enforcers among the stalls, walks to the car the guide line
// leads to, waits for a gap in the cross street's traffic, drives to the vans' lot and
// stops in its briefing, steps out and smashes both vans with the hammer.
#include "game/bot/BotTactic.h"
#include "game/bot/DriveCar.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/WreckCar.h"

namespace zn {

class Object;
class TriggerActionScript_Old;

class NightMarketTactic : public BotTactic {
public:
    NightMarketTactic();
    void play(BotHands& hands) override;
    void pause(BotHands& hands) override;

private:
    enum class Phase { Enforcers, Car, Vans };
    bool readBriefing(BotHands& hands);
    void car(BotHands& hands);
    bool crossingClear(const Object& car) const;
    float carSpeed() const;
    void vans(BotHands& hands);

    Phase phase_ = Phase::Enforcers;
    HuntEnemies hunt_;
    DriveCar driver_;
    WreckCar wrecker_;
    double lastTap_ = -10;
    double typedSince_ = -1;
    bool briefingShot_ = false, midShot_ = false;
};

}  // namespace zn
