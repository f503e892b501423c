#include "game/bot/tactics/CousinTactic.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/CharacterHealth.h"
#include "game/actors/EnemyAI.h"
#include "game/actors/NPCScript.h"
#include "game/bot/BotHands.h"
#include "game/level/UIController.h"
#include "game/world/CarScript.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/shooter/AIFighter.h"

namespace zn {

ZN_BOT_TACTIC(8, CousinTactic);

namespace {

constexpr float kSafeSwing = 2.4f;  // no swing with the cousin closer than this

bool isKnifer(const EnemyAI& e) { return e.object().name == "Knifer"; }

// Taps the weapon button (at most once in 0.4 s) until the hammer is in hand: the only
// thing that drops a fighting copy. True once it is.
bool takeHammer(BotHands& hands) {
    if (hands.hammerInHand()) return true;
    if (BotHands::now() - hands.lastPress() > 0.4) hands.tap("WeaponButton");
    return false;
}

}  // namespace

CousinTactic::CousinTactic() {
    briefing_.screenshot = "bot_briefing.png";
    // The watchers first: a fight with the knifer while they stand would bring them in.
    captors_.wanted = [](const EnemyAI& e) {
        if (!e.incrementEnemiesKilled) return false;
        if (!isKnifer(e)) return true;
        Scene* s = scenes().active();
        for (EnemyAI* other : s ? s->findComponents<EnemyAI>() : std::vector<EnemyAI*>{})
            if (!other->isDead && other->incrementEnemiesKilled && !isKnifer(*other)) return false;
        return true;
    };
}

CharacterHealth* CousinTactic::nearestFighter(const Vec3& from) const {
    CharacterHealth* best = nullptr;
    float bestDist = 1e9f;
    Scene* s = scenes().active();
    for (CharacterHealth* h : s ? s->findComponents<CharacterHealth>() : std::vector<CharacterHealth*>{}) {
        if (h->isDead || h->Health <= 0 || !h->object().getComponent<AIFighter>()) continue;
        const float d = distance(flat(h->transform().position()), flat(from));
        if (d < bestDist) bestDist = d, best = h;
    }
    return best;
}

CarScript* CousinTactic::nearestCar(const Vec3& from) const {
    CarScript* best = nullptr;
    float bestDist = 1e9f;
    Scene* s = scenes().active();
    for (CarScript* c : s ? s->findComponents<CarScript>() : std::vector<CarScript*>{}) {
        if (c->isDead || !c->incrementCarsDestroyed) continue;
        const float d = distance(flat(c->transform().position()), flat(from));
        if (d < bestDist) bestDist = d, best = c;
    }
    return best;
}

bool CousinTactic::cousinWithinReach(const Vec3& me) const {
    Scene* s = scenes().active();
    for (NPCScript* n : s ? s->findComponents<NPCScript>() : std::vector<NPCScript*>{})
        if (n->levelFailIfKilled && !n->isDead && distance(flat(n->transform().position()), flat(me)) < kSafeSwing)
            return true;
    return false;
}

void CousinTactic::fight(BotHands& hands, CharacterHealth& fighter) {
    hands.stopShooting();
    hands.setCrouch(false);
    if (!takeHammer(hands)) {
        hands.stop();
        return;
    }
    ThirdPersonController* body = hands.body();
    const Vec3 me = flat(hands.position());
    const Vec3 them = flat(fighter.transform().position());
    if (distance(me, them) > 1.3f) {
        hands.steer(hands.nextCorner(me, them) - me);
        return;
    }
    const Vec3 want = glm::normalize(them - me + Vec3(1e-5f, 0, 0));
    const Vec3 facing = body ? flat(body->transform().forward()) : want;
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.9f) {
        hands.steer(want * 0.15f);
        return;
    }
    hands.stop();
    if (cousinWithinReach(me)) return;  // let him pass first
    if (BotHands::now() - lastSwing_ > 0.3) {
        lastSwing_ = BotHands::now();
        hands.tapAttack();
    }
}

bool CousinTactic::glanceAtTheYard(BotHands& hands, const Vec3& me) {
    // Through the back gap, a look across the yard at the cousin on his chair, the knifer
    // over him and the cheering crowd, as a player takes in the scene: the mid-level shot.
    if (midShot_ || me.z > 33.0f || me.x < 20.0f) return false;
    Object* cousin = scenes().find("Cousin (tied)");
    if (!cousin) {
        midShot_ = true;
        return false;
    }
    if (glanceStart_ < 0) glanceStart_ = BotHands::now();
    hands.stop();
    hands.look(cousin->transform().position() + Vec3(0, 1.0f, 0));
    if (BotHands::now() - glanceStart_ < 1.2) return true;
    midShot_ = true;
    BotHands::screenshot("bot_mid.png");
    hands.stopShooting();  // lets go of the look axes
    return true;
}

void CousinTactic::play(BotHands& hands) {
    // Nothing moves before the intro's play button is pressed and the opening fade is gone.
    if (UIController* ui = UIController::instance;
        ui && (BotHands::shown(ui->Tutorial_Intro_Panel) || BotHands::shown(ui->FadePanel))) {
        hands.stop();
        return;
    }
    if (briefing_.play(hands)) return;
    const Vec3 me = hands.position();
    if (glanceAtTheYard(hands, me)) return;
    if (captors_.anyLeft()) {
        // Run along the street; walk once inside the yard, where a step is heard.
        hands.setRunning(me.z > 36.0f);
        captors_.play(hands);
        return;
    }
    hands.setRunning(true);
    if (CharacterHealth* fighter = nearestFighter(me)) {
        fight(hands, *fighter);
        return;
    }
    // The car in hand is finished (and stepped back from) before the next is chosen.
    if (!car_ || wreck_.play(hands, *car_)) car_ = nearestCar(me);
    if (car_ && cousinWithinReach(me)) hands.stop();  // keep the hammer still while he passes
    if (car_) return;
    hands.stop();
}

}  // namespace zn
