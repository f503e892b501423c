/*
 * Turns calls from the scene into animator flags on one actor. Each enabling looks up the level
 * controller and the Animator, or an Animation where there is no Animator, and plays `stateName`
 * on whichever was found. The later calls mostly set a named flag; Fall can instead hand the actor
 * over to physics, and Stab_Death sets its flag after a wait.
 */
#include "game/world/PlayAnimationScript.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/GameManager.h"
#include "game/world/SceneControllers.h"

namespace zn {

void PlayAnimationScript::describe(Type<PlayAnimationScript>& t) {
    t.field("animator", &PlayAnimationScript::animator)
        .field("anim", &PlayAnimationScript::anim)
        .field("triggerAnimation", &PlayAnimationScript::triggerAnimation)
        .field("stateName", &PlayAnimationScript::stateName)
        .field("isrigid", &PlayAnimationScript::isrigid)
        .field("gm", &PlayAnimationScript::gm)
        .op("StartCheering", &PlayAnimationScript::StartCheering)
        .op("CallIdle", &PlayAnimationScript::CallIdle)
        .op("Fall", &PlayAnimationScript::Fall)
        .op("CAllAnimation", &PlayAnimationScript::CAllAnimation)
        .op("Destroy", &PlayAnimationScript::Destroy)
        .op("Smoking", &PlayAnimationScript::Smoking)
        .op("Stab_Death", &PlayAnimationScript::Stab_Death)
        .op("deathcall", &PlayAnimationScript::deathcall);
}
ZN_COMPONENT(PlayAnimationScript)

void PlayAnimationScript::OnEnable() {
    gm = world::levelController(*this);
    animator = object().getComponent<Animator>();
    // The two are exclusive: an actor with an Animator leaves `anim` null, so the state is played
    // once, on the Animator.
    anim = animator ? nullptr : object().getComponent<Animation>();
    if (stateName.empty()) return;
    if (animator) animator->Play(stateName);
    else if (anim) anim->Play(stateName);
}

// Looks the Animator up at each call rather than using `animator`, so it also works before
// OnEnable has run. Without an Animator it does nothing.
void PlayAnimationScript::flag(const char* name, bool on) {
    if (auto* a = object().getComponent<Animator>()) a->SetBool(name, on);
}

void PlayAnimationScript::StartCheering() { flag("Cheering"); }

void PlayAnimationScript::CallIdle() {
    if (!animator) return;
    // Both flags change together, so an actor that was being carried leaves that state as it goes
    // idle.
    animator->SetBool("idle", true);
    animator->SetBool("Carried", false);
}

void PlayAnimationScript::Fall(bool act) {
    // Without `isrigid` the value of `act` is not read: either one sets the "Fall" flag.
    if (!isrigid) {
        if (animator) animator->SetBool("Fall", true);
        return;
    }
    // act false: solid colliders and dynamic bodies with the animation off, a ragdoll;
    // act true: back to animation.
    for (Collider* c : object().getComponentsInChildren<Collider>(true)) c->isTrigger = act;
    for (Rigidbody* rb : object().getComponentsInChildren<Rigidbody>(true)) rb->setKinematic(act);
    // An animator left on would go on posing the bones against the physics.
    if (animator) animator->setEnabled(act);
}

void PlayAnimationScript::CAllAnimation(bool on) {
    if (animator && !triggerAnimation.empty()) animator->SetBool(triggerAnimation, on);
}

void PlayAnimationScript::Destroy() {
    flag("Destroy");
    if (auto* source = object().getComponent<AudioSource>()) source->Play();
}

void PlayAnimationScript::Smoking() { flag("Smoking"); }

void PlayAnimationScript::Stab_Death(float delay) { startSequence(deathcall(delay), "deathcall"); }

Sequence PlayAnimationScript::deathcall(float delay) {
    // The flag waits out the delay, so "stab" can be timed to a blow that lands after the call.
    co_await wait(delay);
    flag("stab");
}

}  // namespace zn
