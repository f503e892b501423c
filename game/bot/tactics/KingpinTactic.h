#pragma once
// How the bot plays level 10, the kingpin's tower: it reads the briefing, picks up the cash
// on the street, knocks out the crew at the crossing, wrecks the two cars on the forecourt
// with the hammer (taking the cash between them), smashes the generator at the foot of the stairs
// (its blast throws the heavy who holds them down the flight), then climbs to the terrace,
// takes the last cash and fights the kingpin and his boss gunmen.
#include "game/bot/BotTactic.h"
#include "game/bot/CollectPickups.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/WreckCar.h"

namespace zn {

class KingpinTactic : public BotTactic {
public:
    KingpinTactic();
    void play(BotHands& hands) override;

private:
    enum class Step { Briefing, StreetCash, StreetCrew, Limo, ForecourtCash, Coupe, Generator, Heavy, TerraceCash, Terrace, Done };
    bool readBriefing(BotHands& hands);
    void next();

    Step step_ = Step::Briefing;
    double lastPress_ = -10, briefingSeen_ = -1, blastSeen_ = -1;
    bool briefingShot_ = false, midShot_ = false;
    HuntEnemies crew_, terrace_;
    WreckCar wreck_, smash_;
    CollectPickups cash_;
};

}  // namespace zn
