#include "game/bot/WreckCar.h"

#include "engine/core/Object.h"
#include "game/bot/BotHands.h"
#include "game/level/GameManager.h"
#include "game/world/CarScript.h"
#include "game/world/PropHealth.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

bool WreckCar::wrecked(const Object* target) {
    if (!BotHands::shown(target)) return true;  // a blown car is swapped for its wreck
    if (auto* car = target->getComponent<CarScript>()) return car->isDead;
    if (auto* prop = target->getComponent<PropHealth>()) return prop->isDestroyed;
    return true;
}

bool WreckCar::takeHammer(BotHands& hands) {
    GameManager* gm = GameManager::instance;
    if (!gm) return false;
    // The hammer shows in the hand (either body's) once it is taken.
    if (BotHands::shown(gm->MeleeWeaponMesh) || BotHands::shown(gm->Female_Hammer)) return true;
    // The weapon button steps through bare hands, the hammer and the gun.
    if (BotHands::now() - lastWeaponPress_ > 0.5 && hands.tap("WeaponButton")) lastWeaponPress_ = BotHands::now();
    return false;
}

bool WreckCar::putAwayHammer(BotHands& hands) {
    GameManager* gm = GameManager::instance;
    if (!gm || BotHands::shown(gm->punchbutton)) return true;
    hands.stop();
    if (BotHands::now() - lastWeaponPress_ > 0.5 && hands.tap("WeaponButton")) lastWeaponPress_ = BotHands::now();
    return false;
}

bool WreckCar::play(BotHands& hands, Object* target) {
    if (wrecked(target)) return true;
    hands.stopShooting();
    hands.setCrouch(false);
    ThirdPersonController* body = hands.body();
    if (!body) return false;
    const Vec3 me = flat(body->transform().position());
    const Vec3 centre = flat(target->transform().position());
    // Swing from the side of the target nearest the bot (the navigation mesh leaves cars
    // out, so the bot never walks round one to reach its far side); or at its front.
    const Vec3 fwd = glm::normalize(flat(target->transform().forward()) + Vec3(0, 0, 1e-5f));
    const Vec3 right(fwd.z, 0, -fwd.x);
    Vec3 spot = centre + fwd * (halfLength + reach);
    if (!fromFront)
        for (const Vec3& s : {centre - fwd * (halfLength + reach), centre + right * (halfWidth + reach),
                              centre - right * (halfWidth + reach)})
            if (distance(s, me) < distance(spot, me)) spot = s;
    if (!hands.walkTo(spot, 0.4f)) return false;
    if (!takeHammer(hands)) return false;
    // Face the target, then swing.
    const Vec3 want = glm::normalize(centre - me + Vec3(1e-5f, 0, 0));
    const Vec3 facing = flat(body->transform().forward());
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.95f) {
        hands.steer(want * 0.15f);
        return false;
    }
    hands.stop();
    if (BotHands::now() - lastSwing_ > swingEvery) {
        lastSwing_ = BotHands::now();
        hands.tapAttack();
    }
    return false;
}

}  // namespace zn
