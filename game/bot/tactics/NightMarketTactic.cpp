#include "game/bot/tactics/NightMarketTactic.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/bot/BotHands.h"
#include "game/world/CarScript.h"
#include "game/world/FollowList.h"
#include "game/world/TriggerActionScript_Old.h"

namespace zn {

namespace {

// Where the scene puts things (content/scenes/10_level9.json): the car handed over, the
// vans' lot it is driven to, and the cross street's lanes between the two.
constexpr const char* kCar = "getaway";
constexpr const char* kVans[] = {"van1", "van2"};
constexpr float kMarketGateZ = -24;  // short of the gate, out of the enforcers' earshot
constexpr float kLotStopZ = 53;  // inside the lot's briefing zone, short of the vans
constexpr float kCrossingNear = 17, kCrossingFar = 31;  // the cross street's kerbs along the drive
constexpr float kGapAhead = 30;  // metres of clear lane a crossing needs, upstream of the car

Object* named(const char* name) { return scenes().find(name); }

}  // namespace

void NightMarketTactic::pause(BotHands& hands) {
    BotTactic::pause(hands);
    driver_.release(hands);
}

bool NightMarketTactic::inCar() const {
    // The HUD shows the driving controls while a car is driven.
    return BotHands::shown("vehicleControls");
}

bool NightMarketTactic::readBriefing(BotHands& hands) {
    // A shown briefing: wait for each page to finish typing, page on, then close it.
    Scene* s = scenes().active();
    if (!s) return false;
    for (TriggerActionScript_Old* z : s->findComponents<TriggerActionScript_Old>()) {
        if (!BotHands::shown(z->PointUI)) continue;
        if (!inCar()) hands.stop();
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
    Object* car = named(kCar);
    if (readBriefing(hands)) {
        // The car rolls on under a briefing: keep the brake on while reading it.
        if (inCar() && car) driver_.stop(hands, *car);
        return;
    }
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
            phase_ = Phase::ToCar;
            return;
        case Phase::ToCar:
            if (car) toCar(hands, *car);
            return;
        case Phase::Drive:
            if (car) drive(hands, *car);
            return;
        case Phase::Vans: vans(hands); return;
    }
}

void NightMarketTactic::toCar(BotHands& hands, Object& car) {
    if (inCar()) {
        hands.stop();
        phase_ = Phase::Drive;
        return;
    }
    // The driver's door is on the car's left; the door zone offers the car on the HUD.
    const Transform& t = car.transform();
    const Vec3 fwd = flat(t.forward());
    const Vec3 left{-fwd.z, 0, fwd.x};
    const Vec3 door = t.position() + left * 1.8f;
    hands.setRunning(distance(flat(door), flat(hands.position())) > 4);
    if (!hands.walkTo(door, 0.5f)) return;
    const double now = BotHands::now();
    if (now - lastTap_ > 2.0 && hands.tap("EnterCarDoor_UI")) lastTap_ = now;
}

bool NightMarketTactic::crossingClear(const Object& car) const {
    // A driver looks both ways: no traffic car on its way into the crossing soon.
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

void NightMarketTactic::drive(BotHands& hands, Object& car) {
    if (!inCar()) {
        // Out of the car (the exit went through): on to the vans.
        driver_.release(hands);
        phase_ = Phase::Vans;
        return;
    }
    const Vec3 at = car.transform().position();
    const Vec3 lot{at.x, 0, kLotStopZ};
    // Waits short of the crossing for a gap, then goes over in one run.
    if (at.z < kCrossingNear && !crossingClear(car)) {
        driver_.stop(hands, car);
        return;
    }
    if (!driver_.step(hands, car, lot)) return;
    // Parked in the lot: step out through the exit button.
    const double now = BotHands::now();
    if (now - lastTap_ > 2.0 && hands.tap("ExitCarDoor_UI")) lastTap_ = now;
}

void NightMarketTactic::vans(BotHands& hands) {
    if (inCar()) return;  // still stepping out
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
    wrecker_.step(hands, *next);
}

ZN_BOT_TACTIC(10, NightMarketTactic);

}  // namespace zn
