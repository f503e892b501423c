#include "game/bot/tactics/CamerasTactic.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/EnemyAI.h"
#include "game/bot/BotHands.h"
#include "game/level/UIController.h"
#include "game/world/Disguise.h"
#include "game/world/MoneyScript.h"

namespace zn {

ZN_BOT_TACTIC(5, CamerasTactic);

namespace {

// The fights stay this close: beyond it the bot walks (unseen) to the enemy first.
constexpr float kFightRange = 7;

Disguise* disguise() {
    Scene* s = scenes().active();
    return s ? s->findComponent<Disguise>() : nullptr;
}

}  // namespace

CamerasTactic::CamerasTactic() {
    hunt_.wanted = [this](const EnemyAI& e) { return &e == target_; };
    briefing_.screenshot = "bot_briefing.png";
}

MoneyScript* CamerasTactic::nearestCash(const Vec3& from) const {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    MoneyScript* best = nullptr;
    float bestDist = 1e9f;
    for (MoneyScript* m : s->findComponents<MoneyScript>()) {
        if (m->taken || !m->object().activeInHierarchy()) continue;
        const float d = distance(flat(m->transform().position()), flat(from));
        if (d < bestDist) bestDist = d, best = m;
    }
    return best;
}

EnemyAI* CamerasTactic::nearestEnemy(const Vec3& from) const {
    Scene* s = scenes().active();
    if (!s) return nullptr;
    EnemyAI* best = nullptr;
    float bestDist = 1e9f;
    for (EnemyAI* e : s->findComponents<EnemyAI>()) {
        if (e->isDead || !e->incrementEnemiesKilled) continue;
        // One that has seen us comes first: it will not wait for its turn.
        const float d = distance(flat(e->transform().position()), flat(from)) - (e->playerDetected ? 100.0f : 0.0f);
        if (d < bestDist) bestDist = d, best = e;
    }
    return best;
}

void CamerasTactic::play(BotHands& hands) {
    // A player starts once the opening cover has faded and the intro's play button is pressed.
    if (UIController* ui = UIController::instance; ui && (BotHands::shown(ui->FadePanel) || BotHands::shown(ui->Tutorial_Intro_Panel))) {
        hands.stop();
        return;
    }
    if (briefing_.play(hands) || briefing_.seek(hands)) return;
    const Vec3 me = hands.position();
    // The walks are long: run, as a player would, with the run toggle.
    hands.setRunning(true);

    // 1. The uniform by the patrol car.
    Disguise* d = disguise();
    if (d && !d->worn) {
        walk_.walkTo(hands, d->transform().position(), 0.3f);
        return;
    }
    if (d && !midShot_) {
        // The moment the clown turns cop, with the HUD's word on what the uniform does.
        midShot_ = true;
        BotHands::screenshot("bot_mid.png");
    }
    // Dressed as a cop, the rear zones let the bot walk upright behind anyone.
    hunt_.crouchDistance = d && d->worn ? 0.0f : 6.0f;

    // 2. Cash lying nearer than any enemy before the first fight: the alley's, on the way in.
    target_ = nearestEnemy(me);
    MoneyScript* cash = nearestCash(me);
    if (!fought_ && cash && (!target_ || distance(flat(cash->transform().position()), flat(me)) <
                                             distance(flat(target_->transform().position()), flat(me)))) {
        walk_.walkTo(hands, cash->transform().position(), 0.3f);
        return;
    }
    // 3. The guard and the gunmen, nearest first; walked to unseen, then fought.
    if (target_) {
        const Vec3 enemy = target_->transform().position();
        if (distance(flat(enemy), flat(me)) > kFightRange && !target_->playerDetected) {
            hands.stopShooting();
            hands.setCrouch(false);
            walk_.walkTo(hands, enemy - flat(target_->transform().forward()) * 4.0f, 1.0f);
            return;
        }
        fought_ = true;
        hunt_.play(hands);
        return;
    }
    // 4. The cash left in the yard.
    hands.stopShooting();
    hands.setCrouch(false);
    if (cash) {
        walk_.walkTo(hands, cash->transform().position(), 0.3f);
        return;
    }
    hands.stop();
}

}  // namespace zn
