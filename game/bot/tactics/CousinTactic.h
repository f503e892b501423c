#pragma once
// How the bot plays level 7, "The Cousin": it reads the briefing page by page, slips in by
// the yard's back gap and knocks out the two watchers and then the knifer from behind
// (HuntEnemies), takes the hammer for the two hangers-on who pull pistols once the knifer
// is down, and wrecks the three gang cars (WreckCar). It never swings while the freed
// cousin is within reach, since one hit on him fails the level.
#include <string>

#include "engine/core/Math.h"
#include "game/bot/BotTactic.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/ReadBriefing.h"
#include "game/bot/WreckCar.h"

namespace zn {

class CharacterHealth;
class CarScript;

class CousinTactic : public BotTactic {
public:
    CousinTactic();
    void play(BotHands& hands) override;

private:
    bool glanceAtTheYard(BotHands& hands, const Vec3& me);
    CharacterHealth* nearestFighter(const Vec3& from) const;
    CarScript* nearestCar(const Vec3& from) const;
    bool cousinWithinReach(const Vec3& me) const;
    void fight(BotHands& hands, CharacterHealth& fighter);

    HuntEnemies captors_;
    ReadBriefing briefing_;
    WreckCar wreck_;
    CarScript* car_ = nullptr;  // the car being wrecked
    bool midShot_ = false;
    double lastSwing_ = -10, glanceStart_ = -1;
};

}  // namespace zn
