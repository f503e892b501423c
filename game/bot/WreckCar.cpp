#include "game/bot/WreckCar.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "game/actors/HealthManager.h"
#include "game/bot/BotHands.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "game/world/CarScript.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

namespace {

constexpr float kClosestReach = 1.05f;  // never closer than this to the centre line: the body would touch the car
constexpr int kMissesBeforeCloser = 2;  // swings that leave the health as it was before it steps in
constexpr double kBlockedFor = 1.5;     // seconds the crosshair stays off the car before it goes closer
constexpr float kCloseGunRange = 3;     // how close it goes then

int healthOf(const CarScript& car) { return car.hm ? car.hm->health : 0; }

bool swinging(const BotHands& hands) {
    const ThirdPersonController* b = hands.body();
    const auto* p = b ? b->object().getComponent<PlayerScript>() : nullptr;
    return p && p->isAttacking;
}

}  // namespace

void WreckCar::pause(BotHands& hands) {
    hands.stopShooting();
    hands.stop();
}

WreckCar::Tool WreckCar::toolInHand(BotHands& hands) {
    if (hands.gunInHand()) return Tool::Gun;
    GameManager* gm = GameManager::instance;
    if (gm && BotHands::shown(gm->MeleeButton1)) return Tool::Hammer;
    // Fists only: the WEAPON button steps through fists, hammer and gun.
    const double now = BotHands::now();
    if (now - lastSwitch_ > 0.6 && hands.tap("WeaponButton")) lastSwitch_ = now;
    return Tool::None;
}

Vec3 WreckCar::standPoint(const BotHands& hands, const CarScript& car, float reach) const {
    // Beside the car, on the side the bot is on: the long side is the easiest to hit.
    const Vec3 centre = car.transform().position();
    Vec3 side = flat(car.transform().right());
    side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vec3(1, 0, 0);
    if (glm::dot(flat(hands.position() - centre), side) < 0) side = -side;
    return flat(centre) + side * reach + Vec3(0, hands.position().y, 0);
}

bool WreckCar::play(BotHands& hands, const CarScript& car) {
    if (car.isDead) {
        pause(hands);
        return true;
    }
    if (&car != car_) {
        car_ = &car;
        misses_ = 0;
        healthAtSwing_ = -1;
    }
    switch (toolInHand(hands)) {
        case Tool::Gun: shoot(hands, car); break;
        case Tool::Hammer: swing(hands, car); break;
        case Tool::None: pause(hands); break;
    }
    return false;
}

void WreckCar::swing(BotHands& hands, const CarScript& car) {
    hands.stopShooting();
    const double now = BotHands::now();
    if (swinging(hands) || now - lastSwing_ < 0.4) {
        hands.stop();
        return;
    }
    // The last swing is over: did it land?
    if (healthAtSwing_ >= 0) {
        if (healthOf(car) == healthAtSwing_) ++misses_;
        else misses_ = 0;
        healthAtSwing_ = -1;
    }
    const float reach = std::max(kClosestReach, swingReach - 0.15f * float(misses_ / kMissesBeforeCloser));
    if (!hands.walkTo(standPoint(hands, car, reach), 0.3f)) return;
    // Face the car square on, then swing.
    const Vec3 me = hands.position();
    const Vec3 want = glm::normalize(flat(car.transform().position() - me) + Vec3(1e-5f, 0, 0));
    const Vec3 facing = flat(hands.body()->transform().forward());
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.95f) {
        hands.steer(want * 0.15f);
        return;
    }
    hands.stop();
    healthAtSwing_ = healthOf(car);
    lastSwing_ = now;
    hands.tapAttack();
}

void WreckCar::shoot(BotHands& hands, const CarScript& car) {
    const Vec3 me = hands.position();
    const Vec3 centre = car.transform().position();
    // Something in the way (a fence, a wall) keeps the crosshair off the car: go closer.
    const double now = BotHands::now();
    if (hands.crosshairOnEnemy()) blockedSince_ = -1;
    else if (blockedSince_ < 0) blockedSince_ = now;
    const bool blocked = blockedSince_ >= 0 && now - blockedSince_ > kBlockedFor;
    if (distance(flat(centre), flat(me)) > (blocked ? kCloseGunRange : gunRange)) {
        hands.stopShooting();
        hands.steer(hands.nextCorner(me, centre) - me);
        return;
    }
    hands.stop();
    hands.look(centre + Vec3(0, aimHeight, 0));
    hands.hold("FireButton", "Mouse 0", hands.crosshairOnEnemy());
}

}  // namespace zn
