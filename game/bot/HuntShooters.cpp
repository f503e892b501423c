/*
 * Each frame picks a target afresh and turns its distance into one action: walk closer, aim and
 * fire, turn to it, or swing. With a gun in hand the bot stands at gunRange and fires while the
 * crosshair is on the target; without one it closes to swingDistance first. The first case that
 * fits ends the frame, so the order of the cases is their priority. Two times carry over between
 * frames: blockedSince_ for a shot that stays blocked, and lastSwing_ for the pause between
 * swings.
 */
#include "game/bot/HuntShooters.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/CharacterHealth.h"
#include "game/bot/BotHands.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/shooter/AIFighter.h"

namespace zn {

CharacterHealth* HuntShooters::nearest(BotHands& hands) const {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    const Vec3 me = hands.position();
    CharacterHealth* best = nullptr;
    float bestDist = 1e9f;
    for (CharacterHealth* h : s->findComponents<CharacterHealth>()) {
        // A gunman of the kit carries an AI fighter; the player's own body does not.
        if (h->isDead || !h->object().getComponent<AIFighter>() || !BotHands::shown(&h->object())) continue;
        if (wanted && !wanted(*h)) continue;
        const float d = distance(flat(h->transform().position()), flat(me));
        if (d < bestDist) {
            bestDist = d;
            best = h;
        }
    }
    return best;
}

bool HuntShooters::step(BotHands& hands) {
    CharacterHealth* target = nearest(hands);
    ThirdPersonController* body = hands.body();
    // A target without a body still returns true, so the caller does not take a missing body for a
    // finished fight.
    if (!target || !body) {
        hands.stopShooting();
        hands.stop();
        return target != nullptr;
    }
    hands.setCrouch(false);
    const Vec3 at = target->transform().position();
    const Vec3 me = hands.position();
    const float toIt = distance(flat(at), flat(me));
    if (hands.gunInHand()) {
        // In range and aiming, but a shelf or a wall keeps the crosshair off it: close in.
        const double now = BotHands::now();
        const bool onIt = hands.crosshairOnEnemy();
        // -1 means the shot is not blocked. The first blocked frame in range stamps the time and
        // later ones keep it, so the 1.5 s below has to be unbroken.
        if (onIt || toIt > gunRange) blockedSince_ = -1;
        else if (blockedSince_ < 0) blockedSince_ = now;
        const bool blocked = blockedSince_ >= 0 && now - blockedSince_ > 1.5;
        // With the default ranges, a target 6 away and blocked for over 1.5 s is walked up to
        // until 2.5; one 2 away is aimed at from where the bot stands.
        if (toIt > gunRange || (blocked && toIt > closeRange)) {
            hands.stopShooting();
            hands.walkTo(at, blocked ? closeRange : gunRange);
            return true;
        }
        hands.stop();
        hands.look(at + Vec3(0, aimHeight, 0));
        hands.hold("FireButton", "Mouse 0", onIt);
        return true;
    }
    hands.stopShooting();
    if (toIt > swingDistance) {
        hands.walkTo(at, swingDistance);
        return true;
    }
    // Up close: face it, then swing; a swing plays out before the next one.
    const Vec3 want = glm::normalize(flat(at - me) + Vec3(1e-5f, 0, 0));
    // The tiny x offset keeps normalize from dividing by zero on a zero vector. A dot product of
    // 0.9 allows about 26 degrees off.
    const Vec3 facing = glm::normalize(flat(body->transform().forward()) + Vec3(1e-5f, 0, 0));
    if (glm::dot(facing, want) < 0.9f) {
        hands.steer(want * 0.15f);
        return true;
    }
    hands.stop();
    const auto* script = body->object().getComponent<PlayerScript>();
    if ((!script || !script->isAttacking) && BotHands::now() - lastSwing_ > 0.5) {
        lastSwing_ = BotHands::now();
        hands.tapAttack();
    }
    return true;
}

}  // namespace zn
