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
constexpr const char* kCar = "GetawayCar";
constexpr float kRunOn = 10;  // metres past a gunman a run aims for
bool inStore(const Vec3& at) { return at.z > kStreetZ; }

}  // namespace

SupermarketTactic::SupermarketTactic() {
    briefing_.screenshot = "bot_briefing.png";
    inside_.wanted = [](const CharacterHealth& h) { return inStore(h.transform().position()); };
    tills_.allowed = [](const Vec3& at) { return inStore(at); };
}

void SupermarketTactic::pause(BotHands& hands) {
    if (drive_) drive_->pause(hands);
    BotTactic::pause(hands);
}

void SupermarketTactic::runDown(BotHands& hands, CharacterHealth& target) {
    // A run is a road through the gunman and on past him; at its end (or once he is down)
    // a fresh run starts from where the car stands.
    const bool fresh = !drive_ || runAt_ != &target || drive_->phase() == DriveCar::Phase::Done;
    if (fresh) {
        Object* car = scenes().find(kCar);
        const Vec3 at = target.transform().position();
        Vec3 from = car ? car->transform().position() : hands.position();
        Vec3 through = flat(at - from);
        through = glm::length(through) > 1e-3f ? glm::normalize(through) : kForward;
        drive_ = std::make_unique<DriveCar>(kCar, std::vector<Vec3>{at, at + through * kRunOn});
        drive_->steering = DriveCar::Steering::Buttons;
        drive_->getOut = false;
        drive_->passWithin = 2;
        runAt_ = &target;
    }
    drive_->play(hands);
}

void SupermarketTactic::play(BotHands& hands) {
    if (intro_.step(hands)) return;
    if (briefing_.play(hands)) return;
    const bool driving = drive_ && drive_->inCar();
    if (!driving) {
        hands.setRunning(true);
        if (briefing_.seek(hands)) return;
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
    if (CharacterHealth* target = lot.nearest(hands)) runDown(hands, *target);
    else if (drive_) drive_->pause(hands);  // the last one is down
}

ZN_BOT_TACTIC(9, SupermarketTactic);

}  // namespace zn
