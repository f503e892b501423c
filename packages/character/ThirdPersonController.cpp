/*
 * Moves the player's capsule and keeps its health, crouch and action state in step with the
 * animator. Calls such as move and jump only leave requests, which Update consumes in a fixed
 * order: crouch, horizontal speed, facing, jump and gravity, collision, ground, then the values
 * reported to the animator. isAirborne doubles as the busy flag for jumps and combat actions, and
 * airborneByJump_ records which of the two has to clear it. Damage works outside that loop and, on
 * death, hands over to a delayed sequence that fails the level.
 */
#include "packages/character/ThirdPersonController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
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
    // The health != health test catches NaN, which would pass the range comparison and never count
    // as dead.
    if (health > 100 || health != health) {
        logWarn(object().name, ": ThirdPersonController health ", health, " is out of range, using 100");
        health = 100;
    }
    // A capsule needs some height left between its two end spheres, so radius 0.9 with height 1.8
    // is rejected. Both values are replaced together to keep them consistent.
    if (radius <= 0 || height <= 2 * radius) {
        logWarn(object().name, ": ThirdPersonController radius ", radius, " and height ", height,
                " do not make a capsule, using 0.3 and 1.8");
        radius = 0.3f;
        height = 1.8f;
    }
}

void ThirdPersonController::Start() { animator(); }

Animator* ThirdPersonController::animator() {
    // The lookup is repeated when the stored animator is no longer active, which is how a change
    // of body is picked up. The result can be null, so callers test it.
    if (!animator_ || !animator_->isActiveAndEnabled() || animator_->object().destroyed())
        animator_ = object().getComponentInChildren<Animator>();
    return animator_;
}

void ThirdPersonController::PauseGame(float timeScale) { time().timeScale = std::max(0.0f, timeScale); }

void ThirdPersonController::Punch() {
    if (isDead || isAirborne || !stickEnabled) return;
    if (currentState() != kFreeMovement) return;
    if (Animator* a = animator()) a->SetTrigger("Punch");
}

void ThirdPersonController::move(const Vec3& worldDirection, bool run) {
    Vec3 flat{worldDirection.x, 0, worldDirection.z};
    float len = glm::length(flat);
    // Only wishes longer than 1 are shortened, so a half-pushed stick still gives half speed,
    // while (3, 0, 4) becomes (0.6, 0, 0.8).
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
    // The state test comes before any change, so a refused action leaves both the flags and the
    // animator as they were.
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
    // A rule without end states may end from whatever state is playing.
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
    // Health may drop below zero, but the bar gets a clamped share: 30 health minus 50 damage
    // gives -20 and a fraction of 0.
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
        // Setting isDead makes later Damage calls return early, so the death sequence is started
        // from here once.
        isDead = true;
        stickEnabled = false;
        if (Animator* a = animator()) a->SetBool("Dead", true);
        startSequence(dieAfterDelay(), "dieAfterDelay");
    }
}

// The death object (the third child) comes up after a short fall, then the level fails.
Sequence ThirdPersonController::dieAfterDelay() {
    co_await wait(deathDelay);
    // The index counts from zero and depends on child order: inserting a child ahead of the death
    // object would activate the wrong one.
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
        // The sweep runs from mid-height to full height, 0.9 to 1.8 above the feet by default, and
        // needs that 0.9 free within 0.01. When it is blocked, the character stays crouched and
        // the test runs again next frame.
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
    // A frozen frame stops here, which also protects the division by dt further down.
    if (dt <= 0) return;

    if (wantsToReload) {
        // The request is cleared even when it cannot be served, so it does not fire later.
        wantsToReload = false;
        Animator* a = animator();
        // Controllers without a reload clip simply ignore the request.
        if (a && !isDead && a->stateMachine().hasParameter("Reload")) a->SetTrigger("Reload");
    }
    updateCrouch();

    // Horizontal speed follows the stick; a dead, locked or busy character stands.
    Vec3 wish = (stickEnabled && !isDead) ? wish_ : Vec3(0);
    wish_ = Vec3(0);  // a wish lasts one frame: an input that stops asking stops the character
    float maxSpeed = isCrouching ? crouchSpeed : (wishRun_ ? runSpeed : walkSpeed);
    Vec3 target = wish * maxSpeed;
    Vec3 horizontal{velocity_.x, 0, velocity_.z};
    // Acceleration starts from last frame's actual movement, so speed lost against a wall has to
    // be regained. At 60 frames per second the default 30 adds 0.5 per frame, reaching a run of
    // 4.5 in nine frames.
    horizontal = moveTowards(horizontal, target, acceleration * dt);
    if (glm::length(wish) < 0.05f) horizontal = Vec3(0);  // let go: stop at once, no sliding

    // Face the way we go.
    if (glm::length(wish) > 0.05f) {
        // With x first, yaw 0 faces +z and a wish along +x gives 90 degrees.
        float want = std::atan2(wish.x, wish.z) * kRad2Deg;
        float have = transform().eulerAngles().y;
        float step = std::clamp(deltaAngle(have, want), -turnSpeed * dt, turnSpeed * dt);
        transform().setEulerAngles({0, have + step, 0});
    }

    // Jump and gravity.
    if (jumpRequested_ && isGrounded) {
        // Leaving the ground here sets the snap distance below to zero, so the ground cannot pull
        // the character back as it takes off.
        verticalSpeed_ = jumpSpeed;
        isGrounded = false;
        isAirborne = true;
        airborneByJump_ = true;
        if (Animator* a = animator()) a->SetTrigger("Jump");
    }
    // Cleared even if no jump happened, so a request made just before landing is not stored up.
    jumpRequested_ = false;
    verticalSpeed_ -= gravity * dt;

    Vec3 feet = transform().position();
    // Other characters first (brushed past, never walked through), then walls and props.
    const Vec3 clear = keepClearOfCharacters(object(), feet, radius, height, horizontal * dt, easeOutSpeed * dt);
    // The sweep comes last so that easing away from another character is itself checked against
    // walls.
    Vec3 step = sweepCapsule(object(), feet, radius, height, clear);
    Vec3 next = feet + step;
    next.y += verticalSpeed_ * dt;

    // Land on (or keep to) the ground: step up small ledges, stick to slopes going down.
    float snap = isGrounded ? stepHeight : 0.0f;
    // The probe starts from the old foot height and reaches past this frame's drop, so a fast fall
    // does not skip the floor. Grounded, it reaches at least 0.35 + 0.05; falling 0.6 in one
    // frame, it reaches 0.65.
    GroundProbe g = probeGround(object(), {next.x, feet.y, next.z}, radius * 0.9f, stepHeight, std::max(snap, feet.y - next.y) + 0.05f);
    // While grounded and not rising, ground up to stepHeight below still counts as landed, which
    // holds the feet on slopes; a deeper drop starts a fall.
    bool landed = g.hit && next.y <= g.height + 0.001f + (verticalSpeed_ <= 0 ? snap : 0.0f);
    if (landed && verticalSpeed_ <= 0) {
        next.y = g.height;
        verticalSpeed_ = 0;
        // Only a jump is ended by landing. An action's isAirborne stays set until endAction clears
        // it, even though the feet touch the ground.
        if (!isGrounded && airborneByJump_) {
            isAirborne = false;
            airborneByJump_ = false;
        }
        isGrounded = true;
    } else {
        isGrounded = false;
    }
    transform().setPosition(next);
    // Taken from the step that survived collision rather than the wish, so the animator's Speed
    // falls when a wall blocks the way.
    velocity_ = step / dt;
    velocity_.y = verticalSpeed_;

    float speed = glm::length(Vec3(velocity_.x, 0, velocity_.z));
    updateAnimator(speed);
    animationState = currentState();
}

}  // namespace zn
