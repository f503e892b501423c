#include "game/bot/WreckCar.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/bot/BotHands.h"
#include "game/level/GameManager.h"
#include "game/player/PlayerScript.h"
#include "game/world/CarScript.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

bool WreckCar::step(BotHands& hands, const CarScript& car) {
    if (car.isDead || !BotHands::shown(&car.object())) {
        hands.stop();
        return true;
    }
    ThirdPersonController* body = hands.body();
    if (!body) return false;
    const double now = BotHands::now();
    // The hammer is in hand when the HUD shows the hammer button.
    GameManager* gm = GameManager::instance;
    const bool hammer = gm && BotHands::shown(gm->MeleeButton1);
    if (!hammer && now - lastWeaponTap_ > 0.6 && hands.tap("WeaponButton")) lastWeaponTap_ = now;

    // Beside the car at the middle of its flank, on the side nearer to us.
    const Transform& t = car.object().transform();
    const Vec3 fwd = glm::normalize(flat(t.forward()) + Vec3(1e-5f, 0, 0));
    Vec3 side{fwd.z, 0, -fwd.x};
    const Vec3 me = hands.position();
    if (glm::dot(flat(me - t.position()), side) < 0) side = -side;
    const auto* box = car.object().getComponent<BoxCollider>();
    const float halfWidth = box ? box->size.x / 2 : 0.9f;
    const Vec3 spot = t.position() + side * (halfWidth + standOff);
    if (!hands.walkTo(spot, 0.3f)) return false;

    // Face the car, then swing each time the last swing has ended.
    const Vec3 facing = glm::normalize(flat(body->transform().forward()) + Vec3(1e-5f, 0, 0));
    if (glm::dot(facing, -side) < 0.95f) {
        hands.steer(-side * 0.15f);
        return false;
    }
    hands.stop();
    const auto* player = body->object().getComponent<PlayerScript>();
    if (hammer && player && !player->isAttacking && now - lastSwing_ > 0.4) {
        lastSwing_ = now;
        hands.tapAttack();
    }
    return false;
}

}  // namespace zn
