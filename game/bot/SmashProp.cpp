/*
 * Breaks one prop over many frames: walk to a spot in front of it, then fire with a gun, or turn
 * to it and swing without one. The spot is worked out anew each frame, so gaining or losing the
 * gun moves the bot to the other distance. Only lastSwing_ is kept between frames.
 */
#include "game/bot/SmashProp.h"

#include "engine/core/Object.h"
#include "game/bot/BotHands.h"
#include "game/world/PropHealth.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

bool SmashProp::step(BotHands& hands, PropHealth& prop) {
    if (prop.isDestroyed) {
        hands.stopShooting();
        hands.stop();
        return false;
    }
    ThirdPersonController* body = hands.body();
    if (!body) return true;
    const Vec3 at = prop.transform().position();
    Vec3 front = flat(prop.transform().forward());
    // A forward axis pointing straight up flattens to zero length and cannot be normalized, so
    // kForward is used instead.
    front = glm::length(front) > 1e-4f ? glm::normalize(front) : kForward;
    const bool gun = hands.gunInHand();
    const Vec3 stand = at + front * (gun ? gunDistance : swingDistance);
    const Vec3 me = hands.position();
    // The walk aims for 0.25, inside the 0.3 tested here, so arriving does not leave the bot
    // hovering on the limit.
    if (distance(flat(stand), flat(me)) > 0.3f) {
        hands.stopShooting();
        hands.walkTo(stand, 0.25f);
        return true;
    }
    const Vec3 want = glm::normalize(flat(at - me) + Vec3(1e-5f, 0, 0));
    if (gun) {
        hands.stop();
        hands.look(at + Vec3(0, aimHeight, 0));
        hands.hold("FireButton", "Mouse 0", hands.crosshairOnEnemy());
        return true;
    }
    // Face it first, then swing; a swing plays out before the next one starts.
    const Vec3 facing = glm::normalize(flat(body->transform().forward()) + Vec3(1e-5f, 0, 0));
    if (glm::dot(facing, want) < 0.95f) {
        hands.steer(want * 0.15f);
        return true;
    }
    hands.stop();
    if (BotHands::now() - lastSwing_ > 0.8) {
        lastSwing_ = BotHands::now();
        hands.tapAttack();
    }
    return true;
}

}  // namespace zn
