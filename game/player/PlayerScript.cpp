/*
 * This is the player's combat layer, called by PlayerControls and by animation events. Melee,
 * special attacks and taunts share one pattern: check that the player is in a locomotion state,
 * lock the stick, start an action on the ThirdPersonController and schedule the matching end
 * operation, which undoes it all. Gun fire has no timer here; its caller ends it, and in between
 * the follow camera gives way to the recoil shake.
 */
#include "game/player/PlayerScript.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/PropertyTweens.h"
#include "game/level/UIController.h"
#include "game/player/CameraShaking.h"
#include "game/player/PlayerWeaponScript.h"
#include "game/player/SpecialAttackZoneScript.h"
#include "game/player/Victims.h"
#include "packages/character/ByName.h"
#include "packages/character/ThirdPersonCamera.h"
#include "packages/character/ThirdPersonController.h"
#include "packages/character/WeaponInventory.h"

namespace zn {

// The end operations are scheduled by name through invoke, so these strings must match those in
// kSpecialRows, meleeStart and TauntStart.
void PlayerScript::describe(Type<PlayerScript>& t) {
    t.field("gameManager", &PlayerScript::gameManager)
        .field("vtdc", &PlayerScript::vtdc)
        .field("player_weapon", &PlayerScript::player_weapon)
        .field("saz", &PlayerScript::saz)
        .field("weaponState", &PlayerScript::weaponState)
        .field("value", &PlayerScript::value)
        .field("isFiring", &PlayerScript::isFiring)
        .field("meleeHitting", &PlayerScript::meleeHitting)
        .field("isAttacking", &PlayerScript::isAttacking)
        .field("playingTaunt", &PlayerScript::playingTaunt)
        .field("crosshair", &PlayerScript::crosshair)
        .field("crosshairgreen", &PlayerScript::crosshairgreen)
        .field("Attack_Button", &PlayerScript::Attack_Button)
        .field("MeleeButton1", &PlayerScript::MeleeButton1)
        .field("FireButton", &PlayerScript::FireButton)
        .field("GunMesh", &PlayerScript::GunMesh)
        .field("MeleeWeaponMesh", &PlayerScript::MeleeWeaponMesh)
        .field("enemiesInSight", &PlayerScript::enemiesInSight)
        .field("tauntAudios", &PlayerScript::tauntAudios)
        .field("meleeAttackAudios", &PlayerScript::meleeAttackAudios)
        .field("swingSound", &PlayerScript::swingSound)
        .op("SelectNextWeapon", &PlayerScript::SelectNextWeapon)
        .op("onZoom", &PlayerScript::onZoom)
        .op("Firing", &PlayerScript::Firing)
        .op("StopFiring", &PlayerScript::StopFiring)
        .op("WeaponFire", &PlayerScript::WeaponFire)
        .op("waitforCrossTweening", &PlayerScript::waitforCrossTweening)
        .op("waitforCrossend", &PlayerScript::waitforCrossend)
        .op("SpecialMeleeAttack", &PlayerScript::SpecialMeleeAttack)
        .op("Melee1Start", &PlayerScript::Melee1Start)
        .op("Melee2Start", &PlayerScript::Melee2Start)
        .op("Melee3Start", &PlayerScript::Melee3Start)
        .op("Melee1End", &PlayerScript::Melee1End)
        .op("Melee2End", &PlayerScript::Melee2End)
        .op("Melee3End", &PlayerScript::Melee3End)
        .op("SetMeleeHittingTrue", &PlayerScript::SetMeleeHittingTrue)
        .op("SetMeleeHittingFalse", &PlayerScript::SetMeleeHittingFalse)
        .op("SpecialAttack", &PlayerScript::SpecialAttack)
        .op("KnockOutAttackStart", &PlayerScript::KnockOutAttackStart)
        .op("CounterKnockOutAttack", &PlayerScript::CounterKnockOutAttack)
        .op("CounterKnockOutAttack1Start", &PlayerScript::CounterKnockOutAttack1Start)
        .op("CounterKnockOutAttack2Start", &PlayerScript::CounterKnockOutAttack2Start)
        .op("KnockOutAttackEnd", &PlayerScript::KnockOutAttackEnd)
        .op("CounterKnockOutAttack1End", &PlayerScript::CounterKnockOutAttack1End)
        .op("CounterKnockOutAttack2End", &PlayerScript::CounterKnockOutAttack2End)
        .op("TauntStart", &PlayerScript::TauntStart)
        .op("TauntEnd", &PlayerScript::TauntEnd);
}
ZN_COMPONENT(PlayerScript)

void faceTowards(Object& who, const Object& target) {
    Vec3 from = who.transform().position();
    Vec3 to = target.transform().position();
    // Levelling the point to the looker's own height gives a pure turn; a target higher up doesn't
    // tilt the body.
    to.y = from.y;
    who.transform().lookAt(to);
}

namespace {
// Accepts null and passes it on, so callers need one check for both a missing object and a missing
// animator.
Animator* animatorOf(const Object* o) { return o ? o->getComponentInChildren<Animator>() : nullptr; }
}  // namespace

void PlayerScript::Awake() {
    // A manager assigned in the scene is kept; otherwise it is looked up by the object name
    // "GameManager".
    if (!gameManager && scene())
        if (Object* gm = scene()->find("GameManager")) gameManager = gm->getComponent<GameManager>();
    vtdc = object().getComponent<ThirdPersonController>();
    audioSource = object().getComponent<AudioSource>();
}

bool PlayerScript::alive() const { return vtdc && vtdc->health > 0; }

// True also proves that vtdc is set, which is why meleeStart, specialStart and TauntStart use it
// afterwards with no check of their own.
bool PlayerScript::locomotionTest() const { return vtdc && vtdc->inLocomotionState(); }

void PlayerScript::FixedUpdate() {
    // A dead player leaves the last target standing alert.
    if (!saz || !saz->currentTarget || !vtdc) return;
    // Goes on only when the player is at zero health or below and the target is still above it.
    if (vtdc->health > 0 || victims::health(saz->currentTarget) <= 0) return;
    if (Animator* a = animatorOf(saz->currentTarget)) a->CrossFade("Alert", 0.07f);
}

void PlayerScript::OnTriggerEnter(Collider& other) {
    if (other.object().tag == "Target" && gameManager) gameManager->CallLevelComplete(2);
}

// --- weapon mode and zoom ----------------------------------------------------------

Component* PlayerScript::playerCamera() const {
    Object* cam = gameManager ? gameManager->player_Cam : nullptr;
    return cam ? cam->getComponentInChildren<Camera>(true) : nullptr;
}

void PlayerScript::setFieldOfView(float fov) {
    // The cast holds because playerCamera returns either a Camera or null.
    if (auto* cam = static_cast<Camera*>(playerCamera())) cam->fieldOfView = fov;
}

void PlayerScript::SelectNextWeapon() {
    // Melee counts as the last state and wraps round to None; from the others the state goes up by
    // one.
    weaponState = weaponState == WeaponState::Melee ? WeaponState::None : WeaponState(int(weaponState) + 1);
    auto show = [](Object* o, bool on) { if (o) o->SetActive(on); };
    if (weaponState == WeaponState::Melee) {
        // Without a UI controller the selection counts as 0, and the Melee state then leaves
        // buttons and meshes as they are. One selected weapon shows the hammer, two or more the
        // gun.
        int selected = UIController::instance ? UIController::instance->selectedWeapons : 0;
        if (selected == 1) {
            show(Attack_Button, false);
            show(MeleeButton1, true);
            show(MeleeWeaponMesh, true);
            show(FireButton, false);
            show(GunMesh, false);
        } else if (selected >= 2) {
            show(Attack_Button, false);
            show(MeleeButton1, false);
            show(MeleeWeaponMesh, false);
            show(FireButton, true);
            show(GunMesh, true);
        }
    } else if (weaponState == WeaponState::None) {
        // Back to bare hands: the plain attack button returns, both weapons are hidden and the
        // view goes to the unzoomed 50 that onZoom also uses.
        show(Attack_Button, true);
        show(MeleeButton1, false);
        show(MeleeWeaponMesh, false);
        show(FireButton, false);
        show(GunMesh, false);
        setFieldOfView(50);
    }
}

void PlayerScript::onZoom() {
    // Each call flips the zoom; the smaller field of view, 20, is the closer one.
    value = !value;
    logInfo("Isfring", value ? "True" : "False");
    setFieldOfView(value ? 20.0f : 50.0f);
}

// --- gun ---------------------------------------------------------------------------

void PlayerScript::Firing() {
    // Besides marking the state, this flag lets waitforCrossTweening pulse the crosshair.
    isFiring = true;
    if (vtdc) vtdc->startAction(CharacterAction::Firing);
}

void PlayerScript::StopFiring() {
    isFiring = false;
    if (vtdc) vtdc->endAction(CharacterAction::Firing);
    // The pulse may have stopped at some size in between, so the resting scale is set again.
    if (crosshair) crosshair->transform().localScale = Vec3(0.4f);
}

void PlayerScript::WeaponFire() {
    if (Object* cam = gameManager ? gameManager->player_Cam : nullptr) {
        // The follow camera goes off before the shake comes on, so the two don't both move the
        // camera, and the shake takes its rest position where the follow camera left it.
        if (auto* follow = cam->getComponent<ThirdPersonCamera>()) follow->setEnabled(false);
        if (auto* shake = cam->getComponent<CameraShaking>()) {
            shake->setEnabled(true);
            shake->shaketrue = true;
        }
    }
    // The shot itself doesn't depend on the camera; with no manager or player camera it is still
    // fired.
    if (PlayerWeaponScript* gun = heldGun()) gun->Fire();
}

PlayerWeaponScript* PlayerScript::heldGun() const {
    // The gun in the hand is the one that fires; the scene's gun when nothing is held.
    if (auto* inv = object().getComponent<WeaponInventory>())
        if (Object* held = inv->held())
            if (auto* gun = held->getComponent<PlayerWeaponScript>()) return gun;
    // Also reached when the held object carries no PlayerWeaponScript. The result may be null,
    // which WeaponFire checks.
    return player_weapon;
}

void PlayerScript::waitforCrossTweening() {
    // A pulse that arrives after StopFiring is ignored, so the crosshair stays at rest.
    if (!isFiring || !crosshair) return;
    if (auto* pulse = crosshair->getComponent<ScaleTween>()) pulse->setEnabled(true);
}

void PlayerScript::waitforCrossend() {
    // Undoes the camera switch of WeaponFire and the crosshair pulse. It doesn't ask for isFiring
    // and may run twice in a row, as it does when PlayerControls stops the fire after a recoil has
    // already ended.
    if (Object* cam = gameManager ? gameManager->player_Cam : nullptr) {
        if (auto* follow = cam->getComponent<ThirdPersonCamera>()) follow->setEnabled(true);
        if (auto* shake = cam->getComponent<CameraShaking>()) {
            shake->shaketrue = false;
            // Disabling the shake lets the next shot enable it afresh, which makes CameraShaking
            // store a new rest position.
            shake->setEnabled(false);
        }
    }
    if (crosshair) {
        if (auto* pulse = crosshair->getComponent<ScaleTween>()) pulse->setEnabled(false);
        crosshair->transform().localScale = Vec3(0.4f);
    }
}

// --- melee combo -------------------------------------------------------------------

void PlayerScript::SpecialMeleeAttack() {
    // A dead player or a swing still in progress refuses the attack before a swing is drawn.
    if (!alive() || isAttacking) return;
    // Both ends of the range count, so 0, 1 and 2 stand for the three swings.
    switch (random().range(0, 2)) {
        case 0: Melee1Start(); break;
        case 1: Melee2Start(); break;
        default: Melee3Start(); break;
    }
}

void PlayerScript::playOnce(const std::vector<AudioClip>& clips) {
    if (clips.empty() || !audioSource) return;
    // The upper end is part of the range, hence the minus one: three clips give an index from 0 to
    // 2.
    audioSource->PlayOneShot(clips[size_t(random().range(0, int(clips.size()) - 1))]);
}

void PlayerScript::meleeStart(int n) {
    // The busy flag is tested here as well as in SpecialMeleeAttack, so a start that doesn't come
    // through there can't overlap a running swing.
    if (isAttacking || !locomotionTest()) return;
    isAttacking = true;
    vtdc->stickEnabled = false;
    // Melee 1 and 2 shout on a coin toss, melee 3 always; never over a clip still playing.
    bool shout = n == 3 || random().range(0, 1) == 0;
    if (shout && !meleeAttackAudios.empty() && audioSource && !audioSource->isPlaying())
        playOnce(meleeAttackAudios);
    // The swing is heard whether it lands or not; a blow that lands sounds on its victim.
    if (audioSource && swingSound) audioSource->PlayOneShot(swingSound);
    vtdc->rustle();
    // n runs from 1 to 3 and is added to Melee1, so the three melee actions must stay consecutive
    // in the enum: n = 2 gives the one after Melee1.
    vtdc->startAction(CharacterAction(int(CharacterAction::Melee1) + n - 1));
    // The name is built from n: a third swing schedules "Melee3End" after 5 s, the others their
    // own end after 2 s.
    invoke("Melee" + std::to_string(n) + "End", n == 3 ? 5.0f : 2.0f);
}

void PlayerScript::meleeEnd(int n) {
    // Cleared before the controller check, so a missing controller can't leave the player marked
    // as attacking.
    isAttacking = false;
    if (!vtdc) return;
    // n must be the one given to meleeStart, or a different action would be ended.
    vtdc->endAction(CharacterAction(int(CharacterAction::Melee1) + n - 1));
    vtdc->stickEnabled = true;
}

// --- special attacks ---------------------------------------------------------------

void PlayerScript::SpecialAttack() {
    if (!alive() || !saz || !saz->currentTarget) return;
    Object& target = *saz->currentTarget;
    // The turn comes before the yaws are read, so playerYaw is already the direction to the
    // target.
    faceTowards(object(), target);
    // Local yaws as the engine reports them, 0..360 with no wrapping: "facing away"
    // is a plain window of ±90° around the player's yaw.
    // The yaws come back from rotations, so a boundary case (190 against 100 + 90) may
    // read a hair over; a thousandth of a degree keeps such cases on the knock-out side.
    constexpr float kSlack = 1e-3f;
    float playerYaw = transform().localEulerAngles().y;
    float targetYaw = target.transform().localEulerAngles().y;
    // A target yaw near the player's means its back is turned. With the player at 100 the window
    // is 10 to 190: a target at 150 is knocked out, one at 280 gets the counter attack.
    if (targetYaw <= playerYaw + 90 + kSlack && targetYaw >= playerYaw - 90 - kSlack) KnockOutAttackStart();
    else CounterKnockOutAttack1Start();
}

void PlayerScript::KnockOutAttackStart() { specialStart(Special::KnockOut); }
void PlayerScript::CounterKnockOutAttack1Start() { specialStart(Special::Counter1); }
void PlayerScript::CounterKnockOutAttack2Start() { specialStart(Special::Counter2); }
void PlayerScript::KnockOutAttackEnd() { specialEnd(Special::KnockOut); }
void PlayerScript::CounterKnockOutAttack1End() { specialEnd(Special::Counter1); }
void PlayerScript::CounterKnockOutAttack2End() { specialEnd(Special::Counter2); }

namespace {
// One special attack as data: how the target is turned, how close the player steps, what each of
// them plays and which operation ends it after how many seconds.
struct SpecialAttackRow {
    float targetYawChange;
    // Negative, since they are added to the gap: -0.6 leaves 0.6 units between the two.
    float offsetMoving, offsetCrouched;  // in "Free Movement", in "Free Crouch"
    const char* targetState;
    float transition;  // < 0: play at once
    CharacterAction request;
    // Passed to invoke, so it must be a name registered in describe.
    const char* endOp;
    float endAfter;
};
// Indexed by the value of Special, so the rows must keep that enum's order: KnockOut, Counter1,
// Counter2.
const SpecialAttackRow kSpecialRows[] = {
    {-180, -0.6f, -0.4f, "GetKnockOutAnim1", -1, CharacterAction::KnockOut, "KnockOutAttackEnd", 5},
    {-30, -0.5932034f, -0.3f, "GetCounterKnockOutAnim1", 0.3f, CharacterAction::CounterKnockOut,
     "CounterKnockOutAttack1End", 3},
    {0, -1.0f, -0.8f, "GetCounterKnockOut2Anim1", 0, CharacterAction::CounterKnockOut2, "CounterKnockOutAttack2End", 2},
};

// Takes the fight out of the target for good: it stops walking, thinking and colliding.
void disarm(Object& target) {
    // Parts are looked up by type name and those the target lacks are skipped, so one routine
    // serves differently built targets.
    if (Component* agent = byname::component(&target, "NavMeshAgent")) byname::setField(agent, "speed", 0.0f);
    for (const char* type : {"AIFollow", "ThirdPersonController", "CapsuleCollider", "Rigidbody"})
        if (Component* c = byname::component(&target, type)) c->setEnabled(false);
    if (Object* vision = target.find("EnemyVisionFront")) vision->SetActive(false);
    // Without root motion the reaction plays in place and doesn't carry the target away from the
    // striking distance.
    if (Animator* a = target.getComponentInChildren<Animator>()) a->applyRootMotion = false;
}
}  // namespace

void PlayerScript::specialStart(Special kind) {
    const SpecialAttackRow& row = kSpecialRows[int(kind)];
    // All checks come before the first change, so a refused attack leaves player and target as
    // they were. A target without health can't be attacked again.
    if (!saz || !saz->currentTarget || victims::health(saz->currentTarget) <= 0) return;
    if (!locomotionTest()) return;
    Object& target = *saz->currentTarget;
    // Read before startAction, which may take the player out of the crouch state that selects the
    // offset.
    bool crouched = vtdc->currentState() == kFreeCrouch;
    vtdc->stickEnabled = false;

    faceTowards(object(), target);
    // Both are first turned face to face, which gives the row's yaw change a known starting point.
    // A target that ends at yaw 180 is brought to 0 by the knock-out's -180, its back to the
    // player; the first counter's -30 makes it 150.
    faceTowards(target, object());
    Vec3 e = target.transform().localEulerAngles();
    target.transform().setLocalEulerAngles({e.x, e.y + row.targetYawChange, e.z});

    // Step in to the striking distance along the player's own facing. The gap is measured
    // in the world: the player's body sits under a holder object in level scenes, so the
    // local positions of the two would not be comparable.
    float gap = glm::length(transform().position() - target.transform().position());
    float offset = crouched ? row.offsetCrouched : row.offsetMoving;
    // Forward points at the target since faceTowards. On level ground a gap of 2 with offset -0.6
    // moves the player 1.4 ahead; a gap of 0.4 moves it 0.2 back.
    transform().setPosition(transform().position() + transform().forward() * (gap + offset));

    disarm(target);
    if (Animator* a = animatorOf(&target)) {
        // A negative transition cuts straight to the state, as the knock-out does; zero and above
        // go through CrossFade.
        if (row.transition < 0) a->Play(row.targetState);
        else a->CrossFade(row.targetState, row.transition);
    }
    vtdc->startAction(row.request);
    // The end comes by the clock, not from the animation, so endAfter has to fit the length of the
    // clips.
    invoke(row.endOp, row.endAfter);
}

void PlayerScript::specialEnd(Special kind) {
    if (vtdc) {
        // The row is looked up again by kind, so the action ended is the one specialStart began.
        vtdc->endAction(kSpecialRows[int(kind)].request);
        vtdc->stickEnabled = true;
    }
    // Letting go of the target makes SpecialAttack refuse until the zone has a new one.
    if (saz) saz->currentTarget = nullptr;
}

// --- taunt -------------------------------------------------------------------------

void PlayerScript::TauntStart() {
    // Refused while a taunt is running or the player is outside locomotion, so it can't break into
    // an attack.
    if (playingTaunt || !locomotionTest()) return;
    vtdc->stickEnabled = false;
    playingTaunt = true;
    // With no clips or no audio source the taunt goes on silently.
    playOnce(tauntAudios);
    vtdc->startAction(CharacterAction::Taunt);
    invoke("TauntEnd", 3);
}

void PlayerScript::TauntEnd() {
    if (vtdc) {
        vtdc->endAction(CharacterAction::Taunt);
        vtdc->stickEnabled = true;
    }
    // Outside the controller check, so the next taunt is allowed even if the controller is
    // missing.
    playingTaunt = false;
}

}  // namespace zn
