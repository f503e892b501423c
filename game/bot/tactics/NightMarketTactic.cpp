#include "game/bot/tactics/NightMarketTactic.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/bot/BotHands.h"
#include "game/world/CarScript.h"
#include "game/world/FollowList.h"
#include "game/world/TriggerActionScript_Old.h"
#include "packages/vehicle/VehicleController.h"

namespace zn {

namespace {

// Where the scene puts things (content/scenes/10_level9.json): the car handed over, the
// vans' lot it is driven to, and the cross street's lanes between the two.
constexpr const char* kCar = "getaway";
constexpr float kLane = 1.5f;  // the car's lane: clear of the cab, through its door zone
constexpr const char* kVans[] = {"van1", "van2"};
constexpr float kMarketGateZ = -24;  // short of the gate, out of the enforcers' earshot
constexpr float kLotStopZ = 53;  // inside the lot's briefing zone, short of the vans
constexpr float kCrossingNear = 17, kCrossingFar = 31;  // the cross street's kerbs along the drive
constexpr float kGapAhead = 30;  // metres of clear lane a crossing needs, upstream of the car

Object* named(const char* name) { return scenes().find(name); }

}  // namespace

NightMarketTactic::NightMarketTactic()
    // Straight up the middle street: over the crossing, past the cab, into the lot.
    : driver_(kCar, {Vec3(kLane, 0, kCrossingFar + 4), Vec3(kLane, 0, kLotStopZ)}) {}

void NightMarketTactic::pause(BotHands& hands) {
    BotTactic::pause(hands);
    driver_.pause(hands);
}

bool NightMarketTactic::readBriefing(BotHands& hands) {
    // A shown briefing: wait for each page to finish typing, page on, then close it.
    Scene* s = scenes().active();
    if (!s) return false;
    for (TriggerActionScript_Old* z : s->findComponents<TriggerActionScript_Old>()) {
        if (!BotHands::shown(z->PointUI)) continue;
        if (driver_.inCar()) {
            // The car rolls on under the panel: the brake until it stands.
            hands.letGoOfStick();
            hands.hold("Accelerate", "W", false);
            hands.hold("Brake", "S", carSpeed() > 0.3f);
        } else {
            hands.stop();
        }
        Object* textObject = z->panelChild("PointText");
        const auto* text = textObject ? textObject->getComponent<Text>() : nullptr;
        const int page = z->text_Index;
        const bool typed = text && page >= 0 && page < int(z->PointText.size()) && text->text == z->PointText[size_t(page)];
        const double now = BotHands::now();
        if (!typed) {
            typedSince_ = -1;
            return true;
        }
        if (typedSince_ < 0) typedSince_ = now;
        if (!briefingShot_) {
            briefingShot_ = true;
            BotHands::screenshot("bot_briefing.png");
        }
        // A moment to read it, as a person would.
        if (now - typedSince_ < 0.5 || now - lastTap_ < 0.4) return true;
        Object* next = z->panelChild("Next");
        if (hands.tap(BotHands::shown(next) ? next : z->panelChild("Close"))) {
            lastTap_ = now;
            typedSince_ = -1;
        }
        return true;
    }
    return false;
}

void NightMarketTactic::play(BotHands& hands) {
    if (readBriefing(hands)) return;
    switch (phase_) {
        case Phase::Enforcers:
            // A run up the street to the market's gate; then quietly among the stalls.
            if (hands.position().z < kMarketGateZ) {
                hands.setRunning(true);
                hands.walkTo(Vec3(0, 0, kMarketGateZ + 1), 0.5f);
                return;
            }
            hands.setRunning(false);
            if (!midShot_) {
                // At the gate: the market's lanterns, its stalls and the enforcers ahead.
                midShot_ = true;
                BotHands::screenshot("bot_mid.png");
            }
            if (hunt_.anyLeft()) {
                hunt_.play(hands);
                return;
            }
            hands.stopShooting();
            hands.setCrouch(false);
            phase_ = Phase::Car;
            return;
        case Phase::Car: car(hands); return;
        case Phase::Vans: vans(hands); return;
    }
}

void NightMarketTactic::car(BotHands& hands) {
    Object* c = driver_.car();
    // A driver looks both ways: parked short of the crossing it waits for a gap in the traffic.
    if (c && driver_.phase() == DriveCar::Phase::Driving && c->transform().position().z < kCrossingNear &&
        !crossingClear(*c)) {
        driver_.pause(hands);
        return;
    }
    // Out of the market at a run: to the car, and from it to the vans.
    hands.setRunning(true);
    if (driver_.play(hands)) phase_ = Phase::Vans;
}

float NightMarketTactic::carSpeed() const {
    Object* c = driver_.car();
    const auto* drive = c ? c->getComponent<VehicleController>() : nullptr;
    return drive ? drive->speed() : 0.0f;
}

bool NightMarketTactic::crossingClear(const Object& car) const {
    // No traffic car on its way into the crossing soon.
    Scene* s = scenes().active();
    if (!s) return true;
    const Vec3 me = car.transform().position();
    for (FollowList* f : s->findComponents<FollowList>()) {
        const Vec3 p = f->transform().position();
        const Vec3 heading = flat(f->transform().forward());
        const float upstream = glm::dot(flat(me - p), heading);  // how far it still has to come
        const float across = glm::length(flat(me - p) - heading * upstream);
        if (across < kCrossingFar - kCrossingNear + 2 && upstream > -4 && upstream < kGapAhead) return false;
    }
    return true;
}

void NightMarketTactic::vans(BotHands& hands) {
    // The nearer van first.
    const CarScript* next = nullptr;
    float best = 1e9f;
    for (const char* name : kVans) {
        Object* o = named(name);
        const CarScript* van = o ? o->getComponent<CarScript>() : nullptr;
        if (!van || van->isDead) continue;
        const float d = distance(o->transform().position(), hands.position());
        if (d < best) {
            best = d;
            next = van;
        }
    }
    if (!next) {
        hands.stop();
        return;
    }
    wrecker_.play(hands, *next);
}

ZN_BOT_TACTIC(10, NightMarketTactic);

}  // namespace zn
