#pragma once
// How the bot plays level 10, the kingpin's tower: it reads the briefing, picks up the cash
// on the street, knocks out the crew at the crossing, wrecks the two cars on the forecourt
// (taking the cash between them), smashes the generator at the foot of the stairs with the
// hammer (its blast throws the heavy who holds them down the flight), then climbs to the
// terrace, takes the last cash and fights the kingpin and his boss gunmen bare-handed.
#include "game/bot/BotTactic.h"
#include "game/bot/CollectPickups.h"
#include "game/bot/HuntEnemies.h"
#include "game/bot/ReadBriefing.h"
#include "game/bot/SmashProp.h"
#include "game/bot/WreckCar.h"

namespace zn {

class KingpinTactic : public BotTactic {
public:
    KingpinTactic();
    void play(BotHands& hands) override;

private:
    enum class Step { Briefing, StreetCash, StreetCrew, Limo, ForecourtCash, Coupe, Generator, Heavy, TerraceCash, Terrace, Done };
    void next();

    Step step_ = Step::Briefing;
    double blastSeen_ = -1, lastWeaponPress_ = -10;
    bool midShot_ = false;
    ReadBriefing briefing_;
    HuntEnemies crew_, terrace_;
    WreckCar wreck_;
    SmashProp smash_;
    CollectPickups cash_;
};

}  // namespace zn
