#include "game/bot/LevelBot.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Pointer.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"
#include "game/actors/EnemyAI.h"
#include "game/level/GameManager.h"
#include "game/level/PrefsKeys.h"
#include "game/level/UIController.h"
#include "game/player/PlayerScript.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"

namespace zn {

void LevelBot::describe(Type<LevelBot>& t) {
    t.field("takeScreenshots", &LevelBot::takeScreenshots)
        .field("approachDistance", &LevelBot::approachDistance)
        .field("crouchDistance", &LevelBot::crouchDistance)
        .field("gunRange", &LevelBot::gunRange)
        .field("aimHeight", &LevelBot::aimHeight)
        .field("quitWhenDone", &LevelBot::quitWhenDone);
}
ZN_COMPONENT(LevelBot)

namespace {

bool shown(const Object* o) { return o && o->activeInHierarchy() && !o->destroyed(); }

// Screenshots only where something is drawn.
void screenshot(const std::string& file) {
    if (Engine::current().system<RenderSystem>()) requestScreenshot(Engine::current().config().dataDir + "/" + file);
}

Vec3 flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

ThirdPersonController* body() {
    return GameManager::instance && GameManager::instance->player
               ? GameManager::instance->player->getComponent<ThirdPersonController>()
               : nullptr;
}

}  // namespace

void LevelBot::Start() {
    // What the store held before this level: the reward rule is checked against it.
    startUnlocked_ = prefs().GetInt("LevelsUnlocked", 0);
    startCoins_ = prefs().GetInt("EarnedCoins", 0);
    buildIndex_ = scenes().activeIndex();
    phaseStart_ = time().unscaledTime;
    logInfo("bot: playing build index ", buildIndex_, " (LevelsUnlocked ", startUnlocked_, ", EarnedCoins ", startCoins_, ")");
}

void LevelBot::OnDestroy() {
    input().clearAxisOverride("Horizontal");
    input().clearAxisOverride("Vertical");
    input().clearAxisOverride("Mouse X");
    input().clearAxisOverride("Mouse Y");
}

void LevelBot::pressButton(const std::string& name) {
    Object* o = scenes().find(name);
    if (!shown(o)) return;
    PointerEvent ev;
    for (auto& c : o->components())
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) {
            h->onPointerDown(ev);
            h->onPointerUp(ev);
            h->onPointerClick(ev);
        }
    lastPress_ = time().unscaledTime;
}

void LevelBot::holdControl(const char* button, const char* key, bool down, bool& held) {
    // A HUD button held like a finger holds it; with no such button, the desktop key.
    if (down == held) return;
    held = down;
    Object* o = scenes().find(button);
    PointerEvent ev;
    if (shown(o)) {
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->enabled()) {
                if (down) h->onPointerDown(ev);
                else h->onPointerUp(ev);
            }
    } else if (down) {
        input().keyDown(key);
    } else {
        input().keyUp(key);
    }
}

void LevelBot::holdSpecial(bool down) { holdControl("SpecialAttack", "E", down, specialHeld_); }

bool LevelBot::gunInHand() const {
    // The HUD shows the fire button instead of the punch and hammer buttons when a gun is taken.
    return GameManager::instance && shown(GameManager::instance->FireButton);
}

bool LevelBot::crosshairOnEnemy() const {
    // The crosshair turns green over something a shot hurts, as the player sees it.
    const ThirdPersonController* b = body();
    const auto* p = b ? b->object().getComponent<PlayerScript>() : nullptr;
    return p && shown(p->crosshairgreen);
}

void LevelBot::look(const Vec3& point) {
    // Turns the camera (and so the crosshair at the screen's centre) onto `point` with the
    // look axes, as a right stick or a drag on the screen does.
    Camera* cam = Camera::main();
    if (!cam) return;
    const Vec3 want = point - cam->transform().position();
    if (glm::length(want) < 1e-3f) return;
    const Vec3 d = glm::normalize(want);
    const Vec3 f = cam->transform().forward();
    auto yawOf = [](const Vec3& v) { return std::atan2(v.x, v.z) * kRad2Deg; };
    // Camera pitch is positive looking down.
    auto pitchOf = [](const Vec3& v) { return -std::asin(std::clamp(v.y, -1.0f, 1.0f)) * kRad2Deg; };
    const float yawError = deltaAngle(yawOf(f), yawOf(d));
    const float pitchError = pitchOf(d) - pitchOf(f);
    const auto* camera = GameManager::instance && GameManager::instance->player_Cam
                             ? GameManager::instance->player_Cam->getComponent<ThirdPersonCamera>()
                             : nullptr;
    const float degreesPerUnit = camera && camera->orbitSpeed > 0 ? camera->orbitSpeed : 3.0f;
    // Half the error each frame: the camera orbits as it turns, so it closes in over a few frames.
    input().setAxisOverride("Mouse X", std::clamp(0.5f * yawError / degreesPerUnit, -3.0f, 3.0f));
    input().setAxisOverride("Mouse Y", std::clamp(-0.5f * pitchError / degreesPerUnit, -3.0f, 3.0f));
    looking_ = true;
}

void LevelBot::stopShooting() {
    holdControl("FireButton", "Mouse 0", false, fireHeld_);
    if (!looking_) return;
    looking_ = false;
    input().clearAxisOverride("Mouse X");
    input().clearAxisOverride("Mouse Y");
}

void LevelBot::setCrouch(bool on) {
    ThirdPersonController* b = body();
    if (!b || b->wantsToCrouch == on || time().unscaledTime - lastPress_ < 0.3) return;
    if (shown(scenes().find("CrouchButton"))) pressButton("CrouchButton");
    else { input().keyDown("C"); lastPress_ = time().unscaledTime; }
}

void LevelBot::steer(const Vec3& dir) {
    // Stick input is relative to the camera, as ThirdPersonInput reads it.
    Vec3 fwd = kForward;
    if (GameManager::instance && GameManager::instance->player_Cam)
        fwd = GameManager::instance->player_Cam->transform().forward();
    fwd = flat(fwd);
    fwd = glm::length(fwd) > 1e-4f ? glm::normalize(fwd) : kForward;
    const Vec3 right{fwd.z, 0, -fwd.x};
    Vec3 d = flat(dir);
    if (glm::length(d) > 1) d = glm::normalize(d);
    input().setAxisOverride("Horizontal", glm::dot(d, right));
    input().setAxisOverride("Vertical", glm::dot(d, fwd));
}

EnemyAI* LevelBot::pickTarget() const {
    const ThirdPersonController* b = body();
    if (!b) return nullptr;
    EnemyAI* best = nullptr;
    float bestDist = 1e9f;
    for (EnemyAI* e : scene()->findComponents<EnemyAI>()) {
        if (e->isDead || !e->incrementEnemiesKilled) continue;
        const float d = distance(e->transform().position(), b->transform().position());
        if (d < bestDist) { bestDist = d; best = e; }
    }
    return best;
}

Vec3 LevelBot::nextCorner(const Vec3& from, const Vec3& to) {
    // Re-plan when the goal moved or every half second; walk to the first corner ahead.
    const double now = time().unscaledTime;
    if (distance(to, pathGoal_) > 0.75f || now - pathTime_ > 0.5) {
        path_.clear();
        if (NavSystem* nav = Engine::current().system<NavSystem>()) nav->mesh().findPath(from, to, &path_);
        pathGoal_ = to;
        pathTime_ = now;
    }
    for (const Vec3& c : path_)
        if (distance(flat(c), flat(from)) > 0.4f) return c;
    return to;
}

void LevelBot::Update() {
    if (phase_ == Phase::Done) return;
    const double now = time().unscaledTime;
    UIController* ui = UIController::instance;
    if (ui && shown(ui->LevelFailedPanel)) {
        finish(false, "the level failed");
        return;
    }
    // A full-screen ad is closed the way a player closes it, once its close button shows.
    if (shown(scenes().find("HouseAdFull"))) {
        steer(Vec3(0));
        if (shown(scenes().find("HouseAdClose")) && now - lastPress_ > 0.3) pressButton("HouseAdClose");
        return;
    }
    if (ui && shown(ui->LevelCompletePanel)) {
        steer(Vec3(0));
        if (completeSeen_ < 0) completeSeen_ = now;
        // The panel writes the store when it opens; give the coin label its count-up too.
        if (now - completeSeen_ > 1.5) {
            if (takeScreenshots) screenshot("bot_complete.png");
            finish(true, checkReward());
        }
        return;
    }
    if (takeScreenshots && !tookStartShot_ && now - phaseStart_ > 4.0) {
        tookStartShot_ = true;
        screenshot("bot_start.png");
    }
    // The intro panel waits for its play button.
    if (ui && shown(ui->Tutorial_Intro_Panel) && now - lastPress_ > 0.5) pressButton("PlayButton");

    if (GameManager* gm = GameManager::instance; gm && gm->enemiesDefeated != defeatedSeen_) {
        defeatedSeen_ = gm->enemiesDefeated;
        std::printf("bot: %d of %d down at %.1f s\n", gm->enemiesDefeated, gm->levelEnemies, now);
        std::fflush(stdout);
    }
    ThirdPersonController* b = body();
    if (!b || b->isDead) {
        stopShooting();
        return;
    }
    const Vec3 me = b->transform().position();

    if (phase_ == Phase::Intro) {
        phase_ = Phase::Hunting;
        phaseStart_ = now;
    }
    if (phase_ == Phase::Striking) {
        stopShooting();
        steer(Vec3(0));
        holdSpecial(now - phaseStart_ < 0.15);
        // The knock-out plays for a few seconds; then look for the next one.
        if ((target_ && target_->isDead && now - phaseStart_ > 1.0) || now - phaseStart_ > 7.0) {
            phase_ = Phase::Hunting;
            phaseStart_ = now;
        }
        return;
    }

    target_ = pickTarget();
    if (!target_) {
        stopShooting();
        steer(Vec3(0));
        return;
    }
    const Vec3 enemy = target_->transform().position();
    const float toEnemy = distance(flat(enemy), flat(me));
    const bool aware = target_->playerDetected || target_->inFightingStance;
    if (aware && gunInHand()) {
        // It has seen us: stand, stop within range, aim and fire while the crosshair is on it.
        setCrouch(false);
        if (toEnemy > gunRange) {
            stopShooting();
            steer(nextCorner(me, enemy) - me);
            return;
        }
        steer(Vec3(0));
        look(enemy + Vec3(0, aimHeight, 0));
        holdControl("FireButton", "Mouse 0", crosshairOnEnemy(), fireHeld_);
        return;
    }
    stopShooting();
    if (aware) {
        // It has seen us: stand up and trade punches face to face.
        setCrouch(false);
        if (toEnemy > 1.3f) {
            steer(nextCorner(me, enemy) - me);
        } else {
            steer((enemy - me) * 0.05f);  // turn to it without pushing into it
            if (now - lastPunch_ > 0.45) {
                lastPunch_ = now;
                // A tap of the attack control, as a finger on the punch button gives.
                input().keyDown("Mouse 0");
                input().keyUp("Mouse 0");
            }
        }
        return;
    }
    // Unseen: come round to its back.
    const Vec3 back = flat(target_->transform().forward());
    const Vec3 behind = enemy - (glm::length(back) > 1e-4f ? glm::normalize(back) : kForward) * approachDistance;
    setCrouch(toEnemy < crouchDistance);
    const float toBehind = distance(flat(behind), flat(me));
    if (toBehind > 0.35f) {
        // Keep clear of the enemy's front while circling: aim wide when ahead of it.
        Vec3 goal = behind;
        const Vec3 fromEnemy = flat(me - enemy);
        if (glm::dot(fromEnemy, back) > 0 && toEnemy < 6) goal = enemy - back * 4.0f + glm::normalize(glm::cross(back, kUp)) * 3.0f;
        steer(nextCorner(me, goal) - me);
        return;
    }
    // At its back: face it, then strike.
    const Vec3 facing = flat(b->transform().forward());
    const Vec3 want = glm::normalize(flat(enemy - me) + Vec3(1e-5f, 0, 0));
    if (glm::dot(glm::normalize(facing + Vec3(1e-5f, 0, 0)), want) < 0.9f) {
        steer(want * 0.15f);
        return;
    }
    steer(Vec3(0));
    phase_ = Phase::Striking;
    phaseStart_ = now;
}

std::string LevelBot::checkReward() const {
    // The unlock and reward rule, checked against the store as it was at level start.
    const int i = buildIndex_;
    const bool pays = startUnlocked_ <= i && i <= 10;
    const int wantUnlocked = pays ? i : startUnlocked_;
    const int wantCoins = pays ? keys::addCoins(startCoins_, keys::kLevelCompleteReward) : startCoins_;
    const int gotUnlocked = prefs().GetInt("LevelsUnlocked", 0);
    const int gotCoins = prefs().GetInt("EarnedCoins", 0);
    if (gotUnlocked != wantUnlocked)
        return str("\"LevelsUnlocked\" is ", gotUnlocked, ", expected ", wantUnlocked);
    if (gotCoins != wantCoins) return str("\"EarnedCoins\" is ", gotCoins, ", expected ", wantCoins);
    // The analytics log must say the level started and then completed.
    bool started = false, complete = false;
    const std::string level = UIController::instance ? str("Level", UIController::instance->Levelno) : "";
    for (const AnalyticsRecord& r : readAnalyticsLog(Engine::current().config().dataDir + "/analytics.jsonl")) {
        if (r.event != "LevelProgression" || r.value != level) continue;
        if (r.param == "Started") started = true;
        if (r.param == "Complete" && started) complete = true;
    }
    if (!started) return "no \"Started\" analytics event for " + level;
    if (!complete) return "no \"Complete\" analytics event after \"Started\" for " + level;
    return {};
}

void LevelBot::finish(bool completed, const std::string& why) {
    phase_ = Phase::Done;
    steer(Vec3(0));
    const bool ok = completed && why.empty();
    failure_ = ok ? "" : (why.empty() ? std::string("the level did not complete") : why);
    if (!quitWhenDone) {
        logInfo("bot: build index ", buildIndex_, ok ? " complete" : " failed: " + failure_);
        return;
    }
    if (ok) {
        std::printf("bot: level complete at %.1f s of real time; reward and analytics checks hold\n", time().unscaledTime);
        std::fflush(stdout);
        Engine::current().requestQuit(0, "bot: level complete");
    } else {
        Engine::current().requestQuit(1, "bot: " + failure_);
    }
}

}  // namespace zn
