#pragma once
// The player's third-person character controller: walks, runs, crouches and jumps where
// its input asks, turns to face where it goes, keeps the player's health, takes damage,
// dies, and carries out the animation requests of the combat layer.
//
// Movement is direct: the speed follows the stick within a few hundredths of a second
// and drops to zero as soon as the stick is let go, so the character neither lags nor
// slides. The animator is told the speed, the crouch and the ground contact; its
// locomotion states "Free Movement" and "Free Crouch" are the ones attacks start from.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "packages/character/CharacterActions.h"

namespace zn {

class Animator;

class ThirdPersonController : public Component {
public:
    static void describe(Type<ThirdPersonController>& t);

    // --- health ---
    float health = 100;  // alive while above 0; the HUD bar shows health / 100
    bool isDead = false;
    // The health bar (its Image, or any component with "fillAmount") and what a hit runs
    // (the damage flash); when the scene leaves them out, the level HUD's UIController
    // is told instead (SetHealth, DamageFlash).
    Object* healthBar = nullptr;
    ActionList onDamaged;
    float deathDelay = 1.25f;        // from death to the death object and the failed level
    float levelFailedDelay = 4.0f;   // handed to the level controller's LevelFailed

    // --- requests from the input and the level controller ---
    bool stickEnabled = true;   // the movement-stick switch: while off, the stick moves nothing
    bool wantsToCrouch = false;
    bool wantsToReload = false;
    bool ZoomInput = false;     // aiming zoom: the follow camera comes in over the shoulder

    // --- state others read ---
    bool isCrouching = false;   // the crouch flag (enemy rear vision ignores a crouching player)
    bool isAirborne = false;    // set by a jump and by every action request; blocks other actions
    bool isGrounded = true;
    std::string animationState;  // the base-layer state as of this frame, for scripts and tools

    // --- tuning ---
    float walkSpeed = 1.5f;   // matches the walk motion's stride, so feet do not skate
    float runSpeed = 4.5f;
    float crouchSpeed = 1.0f;
    float acceleration = 30.0f;   // units/s² towards the stick's speed
    float turnSpeed = 720.0f;     // degrees per second towards the move direction
    float jumpSpeed = 5.0f;
    float gravity = 20.0f;
    float radius = 0.3f;
    float height = 1.8f;
    float stepHeight = 0.35f;     // ledges up to this height are stepped onto
    float easeOutSpeed = 1.5f;    // m/s: how fast the player leaves a character that stepped into it

    // Input for this frame: the wished direction in world space (length 0..1) and run.
    // The input component sits before the controller on the object, so the wish is used
    // in the frame it is made; a frame without a wish stands still.
    void move(const Vec3& worldDirection, bool run);
    void jump();

    // The damage operation: health, HUD flash and bar, the hit reaction.
    void Damage(int amount);

    // Animation requests (see CharacterActions.h). Start: true when it started.
    bool startAction(CharacterAction a);
    // End: true when it ended; when the state test fails nothing changes.
    bool endAction(CharacterAction a);
    // The base-layer state now; "" without an animator.
    std::string currentState();
    bool inLocomotionState();

    Vec3 velocity() const { return velocity_; }
    // The animator of the body shown now (a character may carry several bodies).
    Animator* animator();
    // Sets the game's time scale: 0 freezes the game under a briefing, 1 (bound to the
    // briefing's own control) lets it run again.
    void PauseGame(float timeScale);
    // The kit's own unarmed attack: the punch combo, from free movement only.
    void Punch();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    Sequence dieAfterDelay();
    void updateCrouch();
    void updateAnimator(float groundSpeed);

    Animator* animator_ = nullptr;
    Vec3 wish_{0, 0, 0};
    bool wishRun_ = false;
    bool jumpRequested_ = false;
    Vec3 velocity_{0, 0, 0};
    float verticalSpeed_ = 0;
    bool airborneByJump_ = false;
};

}  // namespace zn
