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
constexpr float kMidShotWithin = 8;

bool inView(const Vec3& point) {
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->player_Cam) return false;
    const Transform& cam = gm->player_Cam->transform();
    const Vec3 to = flat(point - cam.position());
    return glm::length(to) > 1e-3f && glm::dot(glm::normalize(to), glm::normalize(flat(cam.forward()) + Vec3(1e-5f, 0, 0))) > 0.7f;
}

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
        hands.setRunning(nearestGuard(hands) > kRunToGuardBeyond);
        guards_.play(hands);
        return;
    }
    const CarScript* car = carToWreck();
    if (!car) {
        wreck_.pause(hands);
        return;
    }
    const float toCar = distance(flat(car->transform().position()), flat(hands.position()));
    // With the guards down there is no one to sneak past: stand up and run.
    hands.setCrouch(false);
    hands.setRunning(toCar > kRunToCarBeyond);
    wreck_.play(hands, *car);
    // The telling moment: a car of the yard on fire. It turns the camera to the car, as a
    // player would look, and saves the view once the car is in front of it.
    if (!tookMidShot_ && toCar < kMidShotWithin && car->fireParticle && BotHands::shown(car->fireParticle)) {
        hands.look(car->transform().position());
        if (inView(car->transform().position())) {
            tookMidShot_ = true;
            BotHands::screenshot("bot_mid.png");
        }
    }
}

}  // namespace zn
