#include "packages/character/ThirdPersonController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "packages/character/ByName.h"
#include "packages/character/CharacterCollision.h"

namespace zn {

void ThirdPersonController::describe(Type<ThirdPersonController>& t) {
    t.field("health", &ThirdPersonController::health)
        .field("isDead", &ThirdPersonController::isDead)
        .field("healthBar", &ThirdPersonController::healthBar)
        .field("onDamaged", &ThirdPersonController::onDamaged)
        .field("deathDelay", &ThirdPersonController::deathDelay)
        .field("levelFailedDelay", &ThirdPersonController::levelFailedDelay)
        .field("stickEnabled", &ThirdPersonController::stickEnabled)
        .field("wantsToCrouch", &ThirdPersonController::wantsToCrouch)
        .field("wantsToReload", &ThirdPersonController::wantsToReload)
        .field("isReloading", &ThirdPersonController::isReloading)
        .field("reloadSeconds", &ThirdPersonController::reloadSeconds)
        .field("jumpSound", &ThirdPersonController::jumpSound)
        .field("landSound", &ThirdPersonController::landSound)
        .field("punchSwingSound", &ThirdPersonController::punchSwingSound)
        .field("clothSounds", &ThirdPersonController::clothSounds)
        .field("reloadSound", &ThirdPersonController::reloadSound)
        .field("ZoomInput", &ThirdPersonController::ZoomInput)
        .field("isCrouching", &ThirdPersonController::isCrouching)
        .field("isAirborne", &ThirdPersonController::isAirborne)
        .field("isGrounded", &ThirdPersonController::isGrounded)
        .field("animationState", &ThirdPersonController::animationState)
        .field("walkSpeed", &ThirdPersonController::walkSpeed)
        .field("runSpeed", &ThirdPersonController::runSpeed)
        .field("crouchSpeed", &ThirdPersonController::crouchSpeed)
        .field("acceleration", &ThirdPersonController::acceleration)
        .field("turnSpeed", &ThirdPersonController::turnSpeed)
        .field("jumpSpeed", &ThirdPersonController::jumpSpeed)
        .field("gravity", &ThirdPersonController::gravity)
        .field("radius", &ThirdPersonController::radius)
        .field("height", &ThirdPersonController::height)
        .field("stepHeight", &ThirdPersonController::stepHeight)
        .field("easeOutSpeed", &ThirdPersonController::easeOutSpeed)
        .op("Damage", &ThirdPersonController::Damage)
        .op("Jump", &ThirdPersonController::jump)
        .op("Punch", &ThirdPersonController::Punch)
        .op("currentState", &ThirdPersonController::currentState)
        .op("PauseGame", &ThirdPersonController::PauseGame);
}
ZN_COMPONENT(ThirdPersonController)

void ThirdPersonController::Awake() {
    if (health > 100 || health != health) {
        logWarn(object().name, ": ThirdPersonController health ", health, " is out of range, using 100");
        health = 100;
    }
    if (radius <= 0 || height <= 2 * radius) {
        logWarn(object().name, ": ThirdPersonController radius ", radius, " and height ", height,
                " do not make a capsule, using 0.3 and 1.8");
        radius = 0.3f;
        height = 1.8f;
    }
}

void ThirdPersonController::Start() { animator(); }

Animator* ThirdPersonController::animator() {
    if (!animator_ || !animator_->isActiveAndEnabled() || animator_->object().destroyed())
        animator_ = object().getComponentInChildren<Animator>();
    return animator_;
}

void ThirdPersonController::PauseGame(float timeScale) { time().timeScale = std::max(0.0f, timeScale); }

void ThirdPersonController::Punch() {
    if (isDead || isAirborne || !stickEnabled) return;
    if (currentState() != kFreeMovement) return;
    Animator* a = animator();
    if (!a) return;
    a->SetTrigger("Punch");
    // The fist cutting the air; the blow itself sounds on whoever it lands on.
    playFoley(punchSwingSound);
    rustle();
}

void ThirdPersonController::playFoley(const AudioClip& clip) {
    if (!clip) return;
    if (auto* source = object().getComponent<AudioSource>(); source && source->isActiveAndEnabled()) source->PlayOneShot(clip);
}

void ThirdPersonController::rustle() {
    constexpr double kRustleGap = 0.35;
    const double now = time().time;
    if (clothSounds.empty() || (lastRustle_ >= 0 && now - lastRustle_ < kRustleGap)) return;
    lastRustle_ = now;
    clothPick_ = (clothPick_ + 1) % clothSounds.size();
    playFoley(clothSounds[clothPick_]);
}

void ThirdPersonController::reload() {
    if (isDead || isReloading) return;
    Animator* a = animator();
    // Controllers with a reload clip show it; the sound and the pause in fire come either way.
    if (a && a->stateMachine().hasParameter("Reload")) a->SetTrigger("Reload");
    isReloading = true;
    reloadEndsAt_ = time().time + double(std::max(0.0f, reloadSeconds));
    playFoley(reloadSound);
    logInfo(object().name, ": reload at ", time().time, " s");
}

// Clothes rustle when the body sets off, breaks into a run or turns sharply.
void ThirdPersonController::clothCues(const Vec3& wish, float groundSpeed) {
    constexpr float kSharpTurnDegrees = 100;
    const bool moving = groundSpeed > 0.3f;
    const bool running = groundSpeed > (walkSpeed + runSpeed) * 0.5f;
    const bool setsOff = moving && !wasMoving_;
    const bool breaksIntoRun = running && !wasRunning_;
    bool sharpTurn = false;
    if (glm::length(wish) > 0.05f) {
        const float want = std::atan2(wish.x, wish.z) * kRad2Deg;
        sharpTurn = std::fabs(deltaAngle(transform().eulerAngles().y, want)) > kSharpTurnDegrees;
    }
    if (setsOff || breaksIntoRun || sharpTurn) rustle();
    wasMoving_ = moving;
    wasRunning_ = running;
}

void ThirdPersonController::move(const Vec3& worldDirection, bool run) {
    Vec3 flat{worldDirection.x, 0, worldDirection.z};
    float len = glm::length(flat);
    wish_ = len > 1 ? flat / len : flat;
    wishRun_ = run;
}

void ThirdPersonController::jump() {
    if (isDead || isAirborne || !isGrounded || isCrouching) return;
    jumpRequested_ = true;
}

std::string ThirdPersonController::currentState() {
    Animator* a = animator();
    return a ? a->currentStateName() : std::string();
}

bool ThirdPersonController::inLocomotionState() {
    std::string s = currentState();
    return s == kFreeMovement || s == kFreeCrouch;
}

bool ThirdPersonController::startAction(CharacterAction a) {
    const CharacterActionRule& rule = actionRule(a);
    std::string state = currentState();
    if (std::find(rule.startStates.begin(), rule.startStates.end(), state) == rule.startStates.end()) return false;
    isAirborne = true;
    if (Animator* anim = animator()) {
        anim->SetBool(rule.flag, true);
        anim->SetBool(kActionFlag, true);
    }
    return true;
}

bool ThirdPersonController::endAction(CharacterAction a) {
    const CharacterActionRule& rule = actionRule(a);
    if (!rule.endStates.empty()) {
        std::string state = currentState();
        if (std::find(rule.endStates.begin(), rule.endStates.end(), state) == rule.endStates.end()) return false;
    }
    isAirborne = false;
    if (Animator* anim = animator()) {
        anim->SetBool(rule.flag, false);
        anim->SetBool(kActionFlag, false);
    }
    return true;
}

void ThirdPersonController::Damage(int amount) {
    if (isDead) return;
    health -= float(amount);
    const float fraction = std::clamp(health / 100.0f, 0.0f, 1.0f);
    // The scene's own bar and flash when it names them; else the level HUD's.
    Component* hud = (onDamaged.empty() || !healthBar) ? byname::findInScene("UIController") : nullptr;
    if (!onDamaged.empty()) runActions(onDamaged);
    else if (hud) byname::call(hud, "DamageFlash");
    if (Component* bar = byname::withField(healthBar, "fillAmount")) byname::setField(bar, "fillAmount", fraction);
    else if (hud) byname::call(hud, "SetHealth", {fraction});
    if (Animator* anim = animator()) {
        anim->SetInteger("Recoil_ID", 1);
        anim->SetTrigger("HitReaction");
    }
    if (health <= 0) {
        isDead = true;
        stickEnabled = false;
        if (Animator* a = animator()) a->SetBool("Dead", true);
        startSequence(dieAfterDelay(), "dieAfterDelay");
    }
}

// The death object (the third child) comes up after a short fall, then the level fails.
Sequence ThirdPersonController::dieAfterDelay() {
    co_await wait(deathDelay);
    if (Object* deathObject = object().child(2)) deathObject->SetActive(true);
    Object* gmObject = scene() ? scene()->find("GameManager") : nullptr;
    Component* gm = byname::component(gmObject, "GameManager");
    if (!gm) gm = byname::findInScene("GameManager");
    if (gm) byname::call(gm, "LevelFailed", {levelFailedDelay});
    else logWarn(object().name, ": the player died but the scene has no GameManager");
}

void ThirdPersonController::updateCrouch() {
    if (isAirborne || !isGrounded) return;
    if (wantsToCrouch == isCrouching) return;
    if (!wantsToCrouch) {
        // Stand up only where there is head room.
        Vec3 feet = transform().position();
        float room = clearDistance(object(), feet + Vec3(0, height * 0.5f, 0), feet + Vec3(0, height, 0), radius * 0.9f);
        if (room < height * 0.5f - 0.01f) return;
    }
    isCrouching = wantsToCrouch;
}

void ThirdPersonController::updateAnimator(float groundSpeed) {
    Animator* a = animator();
    if (!a) return;
    a->SetFloat("Speed", groundSpeed);
    a->SetBool("Crouch", isCrouching);
}

void ThirdPersonController::Update() {
    float dt = time().deltaTime;
    if (dt <= 0) return;

    // Game time: a reload waits out a pause with the rest of the game.
    if (isReloading && time().time >= reloadEndsAt_) isReloading = false;
    if (wantsToReload) {
        wantsToReload = false;
        reload();
    }
    updateCrouch();

    // Horizontal speed follows the stick; a dead, locked or busy character stands.
    Vec3 wish = (stickEnabled && !isDead) ? wish_ : Vec3(0);
    wish_ = Vec3(0);  // a wish lasts one frame: an input that stops asking stops the character
    float maxSpeed = isCrouching ? crouchSpeed : (wishRun_ ? runSpeed : walkSpeed);
    Vec3 target = wish * maxSpeed;
    Vec3 horizontal{velocity_.x, 0, velocity_.z};
    horizontal = moveTowards(horizontal, target, acceleration * dt);
    if (glm::length(wish) < 0.05f) horizontal = Vec3(0);  // let go: stop at once, no sliding

    clothCues(wish, glm::length(Vec3(velocity_.x, 0, velocity_.z)));
    // Face the way we go.
    if (glm::length(wish) > 0.05f) {
        float want = std::atan2(wish.x, wish.z) * kRad2Deg;
        float have = transform().eulerAngles().y;
        float step = std::clamp(deltaAngle(have, want), -turnSpeed * dt, turnSpeed * dt);
        transform().setEulerAngles({0, have + step, 0});
    }

    // Jump and gravity.
    if (jumpRequested_ && isGrounded) {
        verticalSpeed_ = jumpSpeed;
        isGrounded = false;
        isAirborne = true;
        airborneByJump_ = true;
        if (Animator* a = animator()) a->SetTrigger("Jump");
        playFoley(jumpSound);
    }
    jumpRequested_ = false;
    verticalSpeed_ -= gravity * dt;

    Vec3 feet = transform().position();
    // Other characters first (brushed past, never walked through), then walls and props.
    const Vec3 clear = keepClearOfCharacters(object(), feet, radius, height, horizontal * dt, easeOutSpeed * dt);
    Vec3 step = sweepCapsule(object(), feet, radius, height, clear);
    Vec3 next = feet + step;
    next.y += verticalSpeed_ * dt;

    // Land on (or keep to) the ground: step up small ledges, stick to slopes going down.
    float snap = isGrounded ? stepHeight : 0.0f;
    GroundProbe g = probeGround(object(), {next.x, feet.y, next.z}, radius * 0.9f, stepHeight, std::max(snap, feet.y - next.y) + 0.05f);
    bool landed = g.hit && next.y <= g.height + 0.001f + (verticalSpeed_ <= 0 ? snap : 0.0f);
    if (landed && verticalSpeed_ <= 0) {
        next.y = g.height;
        verticalSpeed_ = 0;
        if (!isGrounded && airborneByJump_) {
            isAirborne = false;
            airborneByJump_ = false;
            playFoley(landSound);
        }
        isGrounded = true;
    } else {
        isGrounded = false;
    }
    transform().setPosition(next);
    velocity_ = step / dt;
    velocity_.y = verticalSpeed_;

    float speed = glm::length(Vec3(velocity_.x, 0, velocity_.z));
    updateAnimator(speed);
    animationState = currentState();
}

}  // namespace zn
