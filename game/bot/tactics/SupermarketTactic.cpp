#include "game/bot/tactics/SupermarketTactic.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/CharacterHealth.h"
#include "game/bot/BotHands.h"

namespace zn {

namespace {

// The store stands north of the street (z 0), the car park south of it.
constexpr float kStreetZ = 0, kStoreFrontZ = 11;
bool inStore(const Vec3& at) { return at.z > kStreetZ; }

}  // namespace

SupermarketTactic::SupermarketTactic() {
    inside_.wanted = [](const CharacterHealth& h) { return inStore(h.transform().position()); };
    tills_.allowed = [](const Vec3& at) { return inStore(at); };
}

void SupermarketTactic::pause(BotHands& hands) {
    drive_.release(hands);
    BotTactic::pause(hands);
}

void SupermarketTactic::play(BotHands& hands) {
    if (intro_.step(hands)) return;
    if (briefing_.step(hands)) {
        if (!tookBriefingShot_ && briefing_.openFor() > 0.5) {
            tookBriefingShot_ = true;
            BotHands::screenshot("bot_briefing.png");
        }
        return;
    }
    if (!DriveCar::driving()) {
        hands.setRunning(true);
        if (Object* zone = ReadBriefing::unreadZone()) {
            hands.walkTo(zone->transform().position(), 0.2f);
            return;
        }
        if (!tookMidShot_ && hands.position().z > kStoreFrontZ) {
            tookMidShot_ = true;  // in through the door: the aisles ahead
            BotHands::screenshot("bot_mid.png");
        }
        // The store first, on foot: its gunmen, then the cash in the tills.
        if (inside_.step(hands)) return;
        if (tills_.step(hands)) return;
    }
    // The car park is open ground: the getaway car does it.
    HuntShooters lot;
    CharacterHealth* target = lot.nearest(hands);
    Object* car = scenes().find("GetawayCar");
    if (!car) return;
    if (!target) {
        drive_.leave(hands, *car);  // the last one is down: stop and get out
        return;
    }
    if (!drive_.enter(hands, *car)) return;
    drive_.ram(hands, *car, target->transform().position());
}

ZN_BOT_TACTIC(9, SupermarketTactic);

}  // namespace zn
