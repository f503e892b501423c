#pragma once
// How the bot plays "Demolition": it reads the briefing, then takes the bomb sites in the
// order they appear. At each it first knocks out the guards that stand near the site or
// have seen it, then stands in the site and holds the bomb button until the site is done
// (planting holds the player still, so it does not let go to fight). It crosses the
// rocket nest's line of fire only between rockets. The last site starts the explosion
// cutscene, which completes the level; the bot takes its mid-level shot in the blast.
#include <string>

#include "engine/core/Math.h"
#include "game/bot/BotTactic.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/ReadBriefing.h"

namespace zn {

class Bomb;
class EnemyAI;

class DemolitionTactic : public BotTactic {
public:
    DemolitionTactic();
    void play(BotHands& hands) override;
    void pause(BotHands& hands) override;

    float clearRadius = 11;  // guards this close to the site are knocked out before planting
    float fightRadius = 12;  // a guard that has seen the bot is fought within this

private:
    static Bomb* currentSite();
    bool inTheWay(const EnemyAI& e) const;
    // False while stepping towards `next` would put the bot in front of a rocket.
    bool lineOfFireClear(const BotHands& hands, const Vec3& next) const;
    const EnemyAI* nearestInTheWay() const;
    void plant(BotHands& hands);
    void letGo(BotHands& hands);
    void shootTheBlast();

    ReadBriefing briefing_;
    HuntEnemies hunt_;
    Bomb* lastSite_ = nullptr;
    Vec3 siteAt_{0};
    Vec3 me_{0};
    bool holding_ = false;
    double blastSeen_ = -1;
    bool midShot_ = false;
};

}  // namespace zn
