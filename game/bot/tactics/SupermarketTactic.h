#pragma once
// Level 8, the supermarket: read the briefing, go into the store and hammer (or shoot) the
// two gunmen among the aisles, empty the tills, then take the getaway car by the door and
// run the two car park gunmen down.
#include <memory>

#include "game/bot/BotTactic.h"
#include "game/bot/CollectPickups.h"
#include "game/bot/DriveCar.h"
#include "game/bot/HuntShooters.h"
#include "game/bot/ReadBriefing.h"
#include "game/bot/WaitForIntro.h"

namespace zn {

class CharacterHealth;

class SupermarketTactic : public BotTactic {
public:
    SupermarketTactic();
    void play(BotHands& hands) override;
    void pause(BotHands& hands) override;

private:
    // Drives through the gunman at `target` rather than up to it, so the car hits at speed.
    void runDown(BotHands& hands, CharacterHealth& target);

    WaitForIntro intro_;
    ReadBriefing briefing_;
    HuntShooters inside_;
    CollectPickups tills_;
    std::unique_ptr<DriveCar> drive_;  // the current run at one gunman
    const CharacterHealth* runAt_ = nullptr;
    bool tookMidShot_ = false;
};

}  // namespace zn
