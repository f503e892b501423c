#pragma once
// Level 3, the cash run: read the briefing that drops the cash, pick up the bundles the store
// camera does not watch, smash the fuse box that powers the camera, then take the rest.
#include "game/bot/BotTactic.h"
#include "game/bot/CollectPickups.h"
#include "game/bot/ReadBriefing.h"
#include "game/bot/SmashProp.h"
#include "game/bot/WaitForIntro.h"

namespace zn {

class CashRunTactic : public BotTactic {
public:
    CashRunTactic();
    void play(BotHands& hands) override;

private:
    WaitForIntro intro_;
    ReadBriefing briefing_;
    CollectPickups pickups_;
    SmashProp smash_;
    bool tookMidShot_ = false;
};

}  // namespace zn
