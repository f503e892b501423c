#include "game/bot/tactics/GetawayTactic.h"

#include "engine/core/Object.h"
#include "game/bot/BotHands.h"

namespace zn {

ZN_BOT_TACTIC(6, GetawayTactic);

namespace {

// East of this the bot steers with the buttons instead of the wheel.
constexpr float kButtonsFromX = 0;

// The garage bay the car is driven into, and how near the mid-level screenshot is taken.
const Vec3 kGarageBay{40, 0, 14};
constexpr float kMidShotWithin = 13;

// The road from the car's bay: out of the north gate, east along the middle street, left
// at the crossing, right into the garage bay.
std::vector<Vec3> roadToGarage() {
    return {{-42, 0, -12}, {-41, 0, -5}, {-37, 0, -2.5}, {0, 0, -3}, {18, 0, -3}, {24.5, 0, -0.5},
            {27, 0, 5},    {28.5, 0, 11}, {33, 0, 14},   {42, 0, 14}};
}

}  // namespace

GetawayTactic::GetawayTactic()
    : sneak_{{-62, 0, -47.5}, {-36.5, 0, -46.5}, {-36.5, 0, -37.5}}, drive_("GetawayCar", roadToGarage()) {
    // The level ends as the car rolls into the bay, before anyone could get out.
    drive_.getOut = false;
    briefing_.screenshot = "bot_briefing.png";
}

void GetawayTactic::play(BotHands& hands) {
    // The opening runs first: the cutscene, the intro panel and, on a first play, the
    // control hints; the player moves once the on-screen controls are up.
    if (phase_ == Phase::Briefing && !BotHands::shown("controls") && !BotHands::shown("PointUI")) return;
    const Object* car = drive_.car();
    if (!car) return;
    switch (phase_) {
    case Phase::Briefing:
        // A few steps up the street from the start, then its pages.
        if (briefing_.play(hands)) return;
        hands.setRunning(true);
        if (!briefing_.seek(hands)) phase_ = Phase::Sneaking;
        return;
    case Phase::Sneaking:
        // The watchman looks out of his gate onto the west street: keep south of the
        // fence until the gap in the back, then let the drive step walk to the door.
        // A way point further off than the car is not on the way any more (the player is
        // already inside the fence).
        while (sneakNext_ < sneak_.size() &&
               distance(flat(hands.position()), flat(car->transform().position())) <
                   distance(flat(hands.position()), flat(sneak_[sneakNext_])))
            ++sneakNext_;
        if (sneakNext_ < sneak_.size()) {
            hands.setRunning(true);
            if (hands.walkTo(sneak_[sneakNext_], 1.0f)) ++sneakNext_;
            return;
        }
        phase_ = Phase::Driving;
        return;
    case Phase::Driving:
        // Both driving styles a person has: the wheel out of the car park, the steering
        // buttons (switched with the style button) from the middle of town on.
        if (car->transform().position().x > kButtonsFromX) drive_.steering = DriveCar::Steering::Buttons;
        drive_.play(hands);
        // The telling frame: the car turning in under the garage's neon sign.
        if (!tookMidShot_ && drive_.inCar() && distance(flat(car->transform().position()), kGarageBay) < kMidShotWithin) {
            tookMidShot_ = true;
            BotHands::screenshot("bot_mid.png");
        }
        return;
    }
}

void GetawayTactic::pause(BotHands& hands) {
    BotTactic::pause(hands);
    drive_.pause(hands);
}

}  // namespace zn
