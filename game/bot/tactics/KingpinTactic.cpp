#include "game/bot/tactics/KingpinTactic.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/actors/EnemyAI.h"
#include "game/bot/BotHands.h"
#include "game/level/UIController.h"
#include "game/level/GameManager.h"
#include "game/world/CarScript.h"
#include "game/world/PropHealth.h"

namespace zn {

namespace {

constexpr int kBuildIndex = 11;

// The scene's names for what the bot goes for.
const char* const kLimo = "Kingpin's Limo";
const char* const kCoupe = "Kingpin's Coupe";
const char* const kGenerator = "Generator";
const char* const kHeavy = "Stair Heavy";

Vec3 where(const char* name) {
    const Object* o = scenes().find(name);
    return o ? o->transform().position() : Vec3(0);
}

// One frame of wrecking the car named `name`; true once it is wrecked or gone.
bool wreck(WreckCar& step, BotHands& hands, const char* name) {
    const Object* o = scenes().find(name);
    const auto* car = o ? o->getComponent<CarScript>() : nullptr;
    return !car || step.play(hands, *car);
}

// Steps the weapon button on until the hands are bare (the punch button shows); true once
// they are: the terrace fight goes quicker with fists than with the hammer's slow combo.
bool bareHands(BotHands& hands, double& lastPress) {
    GameManager* gm = GameManager::instance;
    if (!gm || BotHands::shown(gm->punchbutton)) return true;
    hands.stop();
    if (BotHands::now() - lastPress > 0.5 && hands.tap("WeaponButton")) lastPress = BotHands::now();
    return false;
}

// One frame of breaking the prop named `name`; true once it is broken or gone.
bool smash(SmashProp& step, BotHands& hands, const char* name) {
    Object* o = scenes().find(name);
    auto* prop = o ? o->getComponent<PropHealth>() : nullptr;
    return !prop || prop->isDestroyed || !step.step(hands, *prop);
}

// One frame of picking up the cash lying at `at`; true once it is taken.
bool collect(CollectPickups& step, BotHands& hands, const char* name) {
    const Vec3 at = where(name);
    step.allowed = [at](const Vec3& p) { return distance(flat(p), flat(at)) < 1.0f; };
    return !step.step(hands);
}

bool dead(const char* name) {
    const Object* o = scenes().find(name);
    const auto* e = o ? o->getComponent<EnemyAI>() : nullptr;
    return !e || e->isDead;
}

}  // namespace

KingpinTactic::KingpinTactic() {
    briefing_.screenshot = "bot_briefing.png";
    crew_.wanted = [](const EnemyAI& e) { return e.object().name.rfind("Crew ", 0) == 0; };
}

void KingpinTactic::next() {
    step_ = Step(int(step_) + 1);
    std::printf("bot: step %d at %.1f s\n", int(step_), BotHands::now());
    std::fflush(stdout);
}

void KingpinTactic::play(BotHands& hands) {
    if (UIController* ui = UIController::instance; ui && BotHands::shown(ui->Tutorial_Intro_Panel)) {
        hands.stop();
        return;
    }
    // Long ways between the set pieces: run, as a player does (a crouch still creeps).
    if (step_ != Step::Briefing && step_ != Step::Done) hands.setRunning(true);
    switch (step_) {
        case Step::Briefing:
            // Onto the briefing's marker, through its pages, and on once it has retired.
            if (!briefing_.play(hands) && !briefing_.seek(hands)) next();
            return;
        case Step::StreetCash:
            if (collect(cash_, hands, "cashStreet")) next();
            return;
        case Step::StreetCrew:
            crew_.play(hands);
            if (!crew_.anyLeft()) next();
            return;
        case Step::Limo:
            if (wreck(wreck_, hands, kLimo)) next();
            return;
        case Step::ForecourtCash:
            // Between the two cars, so the way to the second never runs through the first.
            if (collect(cash_, hands, "cashForecourt")) next();
            return;
        case Step::Coupe:
            if (wreck(wreck_, hands, kCoupe)) next();
            return;
        case Step::Generator:
            if (smash(smash_, hands, kGenerator) && bareHands(hands, lastWeaponPress_)) next();
            return;
        case Step::Heavy: {
            // Step back from the wall to where the flight shows and watch the heavy fall.
            const double now = BotHands::now();
            if (blastSeen_ < 0) blastSeen_ = now;
            const bool there = hands.walkTo(where(kGenerator) + Vec3(1.5f, 0, -6.5f), 0.5f);
            const Object* heavy = scenes().find(kHeavy);
            const Object* hips = heavy ? heavy->find("mixamorig:Hips") : nullptr;
            if (const Object* body = hips ? hips : heavy) hands.look(body->transform().position());
            if (!midShot_ && (there || now - blastSeen_ > 3.0) && now - blastSeen_ > 0.8) {
                midShot_ = true;
                BotHands::screenshot("bot_mid.png");
            }
            if (dead(kHeavy) && midShot_) {
                hands.stopShooting();  // lets go of the look axes
                next();
            }
            return;
        }
        case Step::TerraceCash:
            if (collect(cash_, hands, "cashTerrace")) next();
            return;
        case Step::Terrace:
            terrace_.play(hands);
            if (!terrace_.anyLeft()) next();
            return;
        case Step::Done:
            hands.stop();
            return;
    }
}

ZN_BOT_TACTIC(kBuildIndex, KingpinTactic);

}  // namespace zn
