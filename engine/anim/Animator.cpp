/*
 * Drives a state machine and carries its results over to the object. Each step advances the
 * machine, poses the bones, moves the object by root motion and only then sends the events that
 * fired, so receivers find pose and position up to date. The controller field can be changed
 * directly; it is compared with loaded_ wherever the machine is about to play, fade or step, and
 * loaded if they differ.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace zn {

void Animator::describe(Type<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .field("unscaledTime", &Animator::unscaledTime)
        .op("Play", &Animator::Play)
        .op("CrossFade", &Animator::CrossFade)
        .op("SetBool", &Animator::SetBool)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("SetInteger", &Animator::SetInteger)
        .op("SetFloat", &Animator::SetFloat);
}
ZN_COMPONENT(Animator)


void Animator::Awake() {
    // Skipped if an earlier call has already loaded this controller, so a state requested before
    // Awake is kept.
    if (!controller.empty() && controller != loaded_) setController(controller);
}

void Animator::setController(const std::string& name) {
    controller = name;
    // Noted whatever loadController returns, so a name that fails is not loaded again every frame.
    loaded_ = name;
    sm_.setController(name.empty() ? nullptr : loadController(name));
}

void Animator::rebind() {
    bones_.bind(transform());
    bound_ = true;
}

void Animator::playAt(const std::string& state, float normalizedTime) {
    // Loading must come first, because a load after play would put the machine back in its default
    // state.
    if (controller != loaded_) setController(controller);
    sm_.play(state, normalizedTime);
}

void Animator::CrossFade(const std::string& state, float normalizedTransition) {
    if (controller != loaded_) setController(controller);
    sm_.crossFade(state, normalizedTransition);
}

void Animator::Update() {
    const Time& t = time();
    step((unscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed);
}

void Animator::step(float dt) {
    if (controller != loaded_) setController(controller);
    if (!sm_.controller()) return;
    // Bones are looked up at the first step that has a controller, and after that only when rebind
    // is called.
    if (!bound_) rebind();
    // The list is a member kept between steps; clearing it stops old events from being sent twice.
    fired_.clear();
    sm_.update(dt, fired_);
    applyPose();
    // speed is already in dt, so faster playback also covers more ground: a root speed of 3 over
    // 0.02 s moves the object 0.06 forward.
    if (applyRootMotion && dt > 0) {
        float v = sm_.rootSpeed();
        if (v != 0) transform().translate(transform().forward() * (v * dt));
    }
    for (const AnimEvent* e : fired_) {
        if (!isActiveAndEnabled()) break;  // an event switched us off: the rest are dropped
        sendEvent(*e);
    }
}

void Animator::applyPose() {
    // Without bones only the posing is skipped; states, root motion and events still run.
    if (bones_.count == 0) return;
    sm_.evaluate(pose_);
    bones_.apply(pose_);
}

void Animator::sendEvent(const AnimEvent& e) {
    // Every component of the object that has the operation receives it, the animator too,
    // and disabled ones as well: a controller switched off at death still gets the hit
    // its clip was carrying.
    bool received = false;
    const auto& comps = object().components();
    // Goes by index and keeps no iterator across the call, since a receiver may add components to
    // the object.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->type() || !c->type()->op(e.call)) continue;
        received = true;
        c->call(e.call, e.args);
    }
    // Remembers each missing name, so a looping clip logs it once per animator and not on every
    // pass.
    if (!received && std::find(missingReceivers_.begin(), missingReceivers_.end(), e.call) == missingReceivers_.end()) {
        missingReceivers_.push_back(e.call);
        logWarn("animation event ", e.call, " of state \"", sm_.currentStateName(), "\" on ", object().name,
                " has no receiver");
    }
}

}  // namespace zn
