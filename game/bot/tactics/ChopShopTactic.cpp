#include "game/bot/tactics/ChopShopTactic.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/EnemyAI.h"
#include "game/bot/BotHands.h"
#include "game/level/GameManager.h"
#include "game/level/LookAt.h"
#include "game/world/CarScript.h"

namespace zn {

ZN_BOT_TACTIC(3, ChopShopTactic);

namespace {

// Metres to the next guard, or to the next car, beyond which it runs: near a guard it walks
// (and crouches, as it hunts), with the guards down it runs from car to car.
constexpr float kRunToGuardBeyond = 7;
constexpr float kRunToCarBeyond = 3;

float nearestGuard(const BotHands& hands) {
    float best = 1e9f;
    if (Scene* s = scenes().active())
        for (const EnemyAI* e : s->findComponents<EnemyAI>())
            if (!e->isDead) best = std::min(best, distance(flat(e->transform().position()), flat(hands.position())));
    return best;
}

}  // namespace

ChopShopTactic::ChopShopTactic() {
    briefing_.screenshot = "bot_briefing.png";
    // The guards do not count for the level, but they stand between the player and the cars.
    guards_.wanted = [](const EnemyAI& e) { return !e.isDead; };
}

void ChopShopTactic::pause(BotHands& hands) {
    wreck_.pause(hands);
    BotTactic::pause(hands);
}

const CarScript* ChopShopTactic::carToWreck() const {
    // What the player is shown: the objective arrow's car.
    GameManager* gm = GameManager::instance;
    const ObjectiveArrow* arrow = gm ? static_cast<const ObjectiveArrow*>(gm->arrow2D) : nullptr;
    if (!arrow && gm) arrow = gm->arrow;
    Object* target = arrow ? arrow->currentTarget : nullptr;
    if (!BotHands::shown(target)) return nullptr;
    const auto* car = target->getComponent<CarScript>();
    return car && !car->isDead ? car : nullptr;
}

void ChopShopTactic::play(BotHands& hands) {
    if (briefing_.play(hands) || briefing_.seek(hands)) return;
    if (guards_.anyLeft()) {
        // Run to the yard; walk (and crouch) once close enough for a guard to notice.
        hands.setRun(nearestGuard(hands) > kRunToGuardBeyond);
        guards_.play(hands);
        return;
    }
    const CarScript* car = carToWreck();
    if (!car) {
        wreck_.pause(hands);
        return;
    }
    hands.setRun(distance(flat(car->transform().position()), flat(hands.position())) > kRunToCarBeyond);
    wreck_.play(hands, *car);
    // The telling moment: the first car on fire, the hammer or the gun still at it.
    if (!tookMidShot_ && car->fireParticle && BotHands::shown(car->fireParticle)) {
        tookMidShot_ = true;
        BotHands::screenshot("bot_mid.png");
    }
}

}  // namespace zn
