#include "game/bot/WreckCar.h"

#include "engine/core/Object.h"
#include "game/bot/BotHands.h"
#include "game/world/CarScript.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

bool takeHammer(BotHands& hands) {
    if (hands.hammerInHand()) return true;
    // The weapon button steps through bare hands, the hammer and the gun.
    if (BotHands::now() - hands.lastPress() > 0.4) hands.tap("WeaponButton");
    return false;
}

bool WreckCar::play(BotHands& hands, CarScript& car) {
    hands.stopShooting();
    const Vec3 me = flat(hands.position());
    const Vec3 centre = flat(car.transform().position());
    if (car_ != &car) {
        // One side per car, chosen once: re-choosing as the bot walks would swing it between both.
        car_ = &car;
        Vec3 right = flat(car.transform().right());
        right = glm::length(right) > 1e-4f ? glm::normalize(right) : kRight;
        side_ = glm::dot(me - centre, right) >= 0 ? right : -right;
    }
    if (car.isDead) return hands.walkTo(centre + side_ * (standOff + stepBack), 0.4f);
    if (!takeHammer(hands)) {
        hands.stop();
        return false;
    }
    ThirdPersonController* body = hands.body();
    if (!body || !hands.walkTo(centre + side_ * standOff, 0.3f)) return false;
    // Beside the car: face it, then swing; a swing under way ignores the next tap.
    const Vec3 want = -side_;
    const Vec3 facing = flat(body->transform().forward());
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.95f) {
        hands.steer(want * 0.15f);
        return false;
    }
    hands.stop();
    if (BotHands::now() - lastSwing_ > 0.3) {
        lastSwing_ = BotHands::now();
        hands.tapAttack();
    }
    return false;
}

}  // namespace zn
