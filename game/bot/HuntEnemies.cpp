#include "game/bot/HuntEnemies.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/EnemyAI.h"
#include "game/bot/BotHands.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

bool HuntEnemies::counts(const EnemyAI& e) const {
    if (e.isDead) return false;
    return wanted ? wanted(e) : e.incrementEnemiesKilled;
}

bool HuntEnemies::anyLeft() const {
    Scene* s = scenes().active();
    if (!s) return false;
    for (EnemyAI* e : s->findComponents<EnemyAI>())
        if (counts(*e)) return true;
    return false;
}

EnemyAI* HuntEnemies::pickTarget(const BotHands& hands) const {
    EnemyAI* best = nullptr;
    float bestDist = 1e9f;
    const Vec3 me = hands.position();
    Scene* s = scenes().active();
    if (!s) return nullptr;
    for (EnemyAI* e : s->findComponents<EnemyAI>()) {
        if (!counts(*e)) continue;
        const float d = distance(e->transform().position(), me);
        if (d < bestDist) { bestDist = d; best = e; }
    }
    return best;
}

void HuntEnemies::play(BotHands& hands) {
    const double now = BotHands::now();
    ThirdPersonController* b = hands.body();
    if (!b) return;
    const Vec3 me = b->transform().position();

    if (phase_ == Phase::Striking) {
        hands.stopShooting();
        hands.stop();
        hands.hold("SpecialAttack", "E", now - phaseStart_ < 0.15);
        // The knock-out plays for a few seconds; then look for the next one.
        if ((target_ && target_->isDead && now - phaseStart_ > 1.0) || now - phaseStart_ > 7.0) {
            phase_ = Phase::Hunting;
            phaseStart_ = now;
        }
        return;
    }

    target_ = pickTarget(hands);
    if (!target_) {
        hands.stopShooting();
        hands.stop();
        return;
    }
    const Vec3 enemy = target_->transform().position();
    const float toEnemy = distance(flat(enemy), flat(me));
    const bool aware = target_->playerDetected || target_->inFightingStance;
    if (aware && hands.gunInHand()) {
        // It has seen us: stand, stop within range, aim and fire while the crosshair is on it.
        hands.setCrouch(false);
        if (toEnemy > gunRange) {
            hands.stopShooting();
            hands.steer(hands.nextCorner(me, enemy) - me);
            return;
        }
        hands.stop();
        hands.look(enemy + Vec3(0, aimHeight, 0));
        hands.hold("FireButton", "Mouse 0", hands.crosshairOnEnemy());
        return;
    }
    hands.stopShooting();
    if (aware) {
        // It has seen us: stand up and trade punches face to face.
        hands.setCrouch(false);
        if (toEnemy > 1.3f) {
            hands.steer(hands.nextCorner(me, enemy) - me);
        } else {
            hands.steer((enemy - me) * 0.05f);  // turn to it without pushing into it
            if (now - lastPunch_ > 0.45) {
                lastPunch_ = now;
                hands.tapAttack();
            }
        }
        return;
    }
    // Unseen: come round to its back.
    const Vec3 back = flat(target_->transform().forward());
    const Vec3 behind = enemy - (glm::length(back) > 1e-4f ? glm::normalize(back) : kForward) * approachDistance;
    hands.setCrouch(toEnemy < crouchDistance);
    const float toBehind = distance(flat(behind), flat(me));
    if (toBehind > 0.35f) {
        // Keep clear of the enemy's front while circling: aim wide when ahead of it.
        Vec3 goal = behind;
        const Vec3 fromEnemy = flat(me - enemy);
        if (glm::dot(fromEnemy, back) > 0 && toEnemy < 6) goal = enemy - back * 4.0f + glm::normalize(glm::cross(back, kUp)) * 3.0f;
        hands.steer(hands.nextCorner(me, goal) - me);
        return;
    }
    // At its back: face it, then strike.
    const Vec3 facing = flat(b->transform().forward());
    const Vec3 want = glm::normalize(flat(enemy - me) + Vec3(1e-5f, 0, 0));
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.9f) {
        hands.steer(want * 0.15f);
        return;
    }
    hands.stop();
    phase_ = Phase::Striking;
    phaseStart_ = now;
}

}  // namespace zn
