/*
 * Runs an animator's states over time: the setters store parameter values, update moves the clocks
 * and picks transitions, and evaluate and rootSpeed read the result without advancing anything.
 * Parameters of all types sit as floats in one array, in the order of the controller's parameter
 * list. State time is normalized, 1 being one pass, and keeps growing on loops, so its whole part
 * counts cycles. current_ stays the state being left until a fade ends, and next_ is -1 when none
 * runs. Without a controller, update does nothing and evaluate gives a default pose.
 */
#include "engine/anim/StateMachine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace zn {
namespace {
const std::string kNone;
// Events at a state's very start fire on the first update after it is entered.
constexpr float kEntryEpsilon = 1e-5f;
}  // namespace

// Parameter values restart from their defaults and a running fade is dropped. Names already in
// warned_ stay there, so they are not logged again under the new controller.
void StateMachine::setController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    values_.clear();
    current_ = next_ = -1;
    currentTime_ = nextTime_ = 0;
    transitionElapsed_ = transitionSeconds_ = 0;
    if (!ctrl_) return;
    for (const ParamDef& p : ctrl_->params) values_.push_back(p.defaultValue);
    current_ = ctrl_->defaultState;
    // Event ranges leave out their start, so beginning a hair before 0 lets an event at time 0
    // fire.
    prevCurrentTime_ = -kEntryEpsilon;
}

// Returns -1 for an unknown name, which callers must test before indexing values_.
int StateMachine::param(const std::string& name, const char* what) const {
    int i = ctrl_ ? ctrl_->findParam(name) : -1;
    if (i < 0 && std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        logWarn("animator controller ", ctrl_ ? ctrl_->name : std::string("(none)"), ": ", what, " \"", name,
                "\" does not exist");
    }
    return i;
}

void StateMachine::setFloat(const std::string& name, float v) {
    if (int i = param(name, "parameter"); i >= 0) values_[i] = v;
}
void StateMachine::setInteger(const std::string& name, int v) {
    if (int i = param(name, "parameter"); i >= 0) values_[i] = float(v);
}
void StateMachine::setBool(const std::string& name, bool v) {
    if (int i = param(name, "parameter"); i >= 0) values_[i] = v ? 1.0f : 0.0f;
}
// The trigger stays set across updates until a transition that tests it is taken or resetTrigger
// clears it.
void StateMachine::setTrigger(const std::string& name) {
    if (int i = param(name, "trigger"); i >= 0) values_[i] = 1;
}
void StateMachine::resetTrigger(const std::string& name) {
    if (int i = param(name, "trigger"); i >= 0) values_[i] = 0;
}
float StateMachine::getFloat(const std::string& name) const {
    int i = param(name, "parameter");
    return i >= 0 ? values_[i] : 0.0f;
}
int StateMachine::getInteger(const std::string& name) const {
    int i = param(name, "parameter");
    return i >= 0 ? int(std::lround(values_[i])) : 0;
}
bool StateMachine::getBool(const std::string& name) const {
    int i = param(name, "parameter");
    return i >= 0 && values_[i] != 0;
}
bool StateMachine::hasParameter(const std::string& name) const { return ctrl_ && ctrl_->findParam(name) >= 0; }

const std::string& StateMachine::currentStateName() const {
    return ctrl_ && current_ >= 0 ? ctrl_->states[current_].name : kNone;
}
const std::string& StateMachine::nextStateName() const {
    return ctrl_ && next_ >= 0 ? ctrl_->states[next_].name : kNone;
}

float StateMachine::transitionProgress() const {
    if (next_ < 0 || transitionSeconds_ <= 0) return 0;
    return clamp01(transitionElapsed_ / transitionSeconds_);
}

void StateMachine::blendWeights(const StateDef& s, int& a, int& b, float& w) const {
    a = b = 0;
    w = 0;
    const int n = int(s.motions.size());
    if (n <= 1 || s.blendParam < 0) return;
    float v = values_[s.blendParam];
    if (v <= s.motions[0].threshold) return;
    if (v >= s.motions[n - 1].threshold) { a = b = n - 1; return; }
    for (int i = 0; i < n - 1; ++i)
        if (v < s.motions[i + 1].threshold) {
            a = i;
            b = i + 1;
            float span = s.motions[b].threshold - s.motions[a].threshold;
            w = span > 1e-6f ? (v - s.motions[a].threshold) / span : 0;
            return;
        }
}

float StateMachine::stateLength(int state) const {
    const StateDef& s = ctrl_->states[state];
    if (s.motions.empty()) return s.length;
    int a, b;
    float w;
    blendWeights(s, a, b, w);
    // Lengths blend as the poses do: halfway between motions of 1.0 and 0.7 seconds the state
    // lasts 0.85.
    return lerp(s.motions[a].motion->length, s.motions[b].motion->length, w);
}

float StateMachine::stateSpeed(int state) const {
    const StateDef& s = ctrl_->states[state];
    return s.speed * (s.speedParam >= 0 ? values_[s.speedParam] : 1.0f);
}

bool StateMachine::play(const std::string& state, float normalizedTime) {
    int i = ctrl_ ? ctrl_->findState(state) : -1;
    if (i < 0) {
        logWarn("animator controller ", ctrl_ ? ctrl_->name : std::string("(none)"), ": no state \"", state, "\" to play");
        return false;
    }
    current_ = i;
    currentTime_ = normalizedTime;
    prevCurrentTime_ = normalizedTime - kEntryEpsilon;
    next_ = -1;
    transitionElapsed_ = transitionSeconds_ = 0;
    return true;
}

bool StateMachine::crossFade(const std::string& state, float normalizedDuration, float normalizedOffset) {
    int i = ctrl_ ? ctrl_->findState(state) : -1;
    if (i < 0) {
        logWarn("animator controller ", ctrl_ ? ctrl_->name : std::string("(none)"), ": no state \"", state,
                "\" to cross-fade to");
        return false;
    }
    // Asking again for the state already playing or already faded into keeps it going;
    // restarting it on every call would freeze a caller that asks each step.
    if ((next_ < 0 && i == current_) || i == next_) return true;
    float speed = std::abs(stateSpeed(current_));
    // The duration counts passes of the state being left and is turned into seconds here: 0.25 of
    // a 2 second state at speed 2 is 0.25 s. The floor on speed avoids dividing by zero.
    float seconds = std::max(0.0f, normalizedDuration) * stateLength(current_) / std::max(speed, 1e-3f);
    begin(i, seconds, normalizedOffset);
    return true;
}

void StateMachine::begin(int target, float seconds, float offset) {
    if (seconds <= 0) {
        current_ = target;
        currentTime_ = offset;
        prevCurrentTime_ = offset - kEntryEpsilon;
        next_ = -1;
        transitionElapsed_ = transitionSeconds_ = 0;
        return;
    }
    // current_ is left alone, so both states keep running during the fade. If another fade was
    // under way, its target is replaced.
    next_ = target;
    nextTime_ = offset;
    transitionElapsed_ = 0;
    transitionSeconds_ = seconds;
}

// The conditions are joined by "and"; an empty list holds.
bool StateMachine::conditionsHold(const TransitionDef& t) const {
    for (const Condition& c : t.conditions) {
        float v = values_[c.param];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = v != 0; break;
            case ConditionMode::IfNot: ok = v == 0; break;
            case ConditionMode::Greater: ok = v > c.threshold; break;
            case ConditionMode::Less: ok = v < c.threshold; break;
            case ConditionMode::Equals: ok = std::abs(v - c.threshold) < 1e-4f; break;
            case ConditionMode::NotEqual: ok = std::abs(v - c.threshold) >= 1e-4f; break;
        }
        if (!ok) return false;
    }
    return true;
}

bool StateMachine::exitTimeReached(const TransitionDef& t, float prev, float now) const {
    if (!t.hasExitTime) return true;
    // An any-state transition has from = -1, so its exit time is judged against the state now
    // playing.
    const StateDef& s = ctrl_->states[t.from >= 0 ? t.from : current_];
    // A looping state offers its exit once per cycle; a clip that has ended keeps offering it.
    if (!s.loop || t.exitTime >= 1) return now >= t.exitTime;
    // k is the latest cycle whose exit point is not after now. With exitTime 0.75, moving from 1.7
    // to 1.8 gives k = 1 and crosses 1.75, so the exit is open; from 1.8 to 1.9 the point is still
    // 1.75, already behind prev, and the answer is no.
    float k = std::floor(now - t.exitTime);
    return k >= 0 && prev < k + t.exitTime && k + t.exitTime <= now;
}

// Collects events after prev up to and including now, so back-to-back ranges do not report the
// same moment twice. On a loop, going from 0.9 to 2.3 fires an event at 0.25 twice, at 1.25 and
// 2.25. The pointers lead into the controller and are good only while it lives.
void StateMachine::collectEvents(int state, float prev, float now, std::vector<const AnimEvent*>& fired) const {
    const StateDef& s = ctrl_->states[state];
    for (const AnimEvent& e : s.events) {
        if (!s.loop) {
            if (prev < e.time && e.time <= now) fired.push_back(&e);
            continue;
        }
        // Every cycle the time passed through.
        for (float k = std::ceil(prev - e.time); k + e.time <= now; k += 1)
            if (k + e.time > prev) fired.push_back(&e);
    }
}

void StateMachine::update(float dt, std::vector<const AnimEvent*>& fired) {
    if (!ctrl_ || current_ < 0) return;
    dt = std::max(0.0f, dt);
    // Kept for the exit-time test further down, since prevCurrentTime_ is overwritten before it.
    float prev = prevCurrentTime_;
    currentTime_ += dt * stateSpeed(current_) / std::max(stateLength(current_), 1e-4f);
    prevCurrentTime_ = currentTime_;
    collectEvents(current_, prev, currentTime_, fired);

    if (next_ >= 0) {
        // On the fade's first step the range starts just before the offset, so an event sitting
        // exactly there fires.
        float prevNext = transitionElapsed_ == 0 ? nextTime_ - kEntryEpsilon : nextTime_;
        nextTime_ += dt * stateSpeed(next_) / std::max(stateLength(next_), 1e-4f);
        collectEvents(next_, prevNext, nextTime_, fired);
        transitionElapsed_ += dt;
        if (transitionElapsed_ >= transitionSeconds_) {
            current_ = next_;
            // The new state carries on from its own time, and setting both clocks alike keeps
            // events already collected from firing again.
            currentTime_ = prevCurrentTime_ = nextTime_;
            next_ = -1;
            transitionElapsed_ = transitionSeconds_ = 0;
        }
        return;  // a running cross-fade is not interrupted by transitions
    }

    // Any-state transitions first, then the current state's, in file order.
    const TransitionDef* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass)
        for (const TransitionDef& t : ctrl_->transitions) {
            if (pass == 0 ? t.from != -1 : t.from != current_) continue;
            if (t.from == -1 && t.to == current_ && !t.toSelf) continue;
            if (std::find(t.notFrom.begin(), t.notFrom.end(), current_) != t.notFrom.end()) continue;
            if (!conditionsHold(t) || !exitTimeReached(t, prev, currentTime_)) continue;
            chosen = &t;
            break;
        }
    if (!chosen) return;
    // Triggers are used up only by the transition taken; those tested by rejected ones stay set
    // for later updates.
    for (const Condition& c : chosen->conditions)
        if (ctrl_->params[c.param].type == ParamType::Trigger) values_[c.param] = 0;
    float speed = std::abs(stateSpeed(current_));
    begin(chosen->to, chosen->duration * stateLength(current_) / std::max(speed, 1e-3f), chosen->offset);
    if (next_ < 0 && chosen->to == current_) prevCurrentTime_ = currentTime_ - kEntryEpsilon;
}

void StateMachine::statePose(int state, float time, Pose& out) const {
    const StateDef& s = ctrl_->states[state];
    if (s.motions.empty()) {
        out = Pose();
        return;
    }
    int a, b;
    float w;
    blendWeights(s, a, b, w);
    sampleMotion(*s.motions[a].motion, time, out);
    if (b != a && w > 0) {
        sampleMotion(*s.motions[b].motion, time, scratch_);
        blendPose(out, scratch_, w, out);
    }
}

void StateMachine::evaluate(Pose& out) const {
    if (!ctrl_ || current_ < 0) {
        out = Pose();
        return;
    }
    statePose(current_, currentTime_, out);
    if (next_ >= 0) {
        // A local pose, because statePose may overwrite scratch_ when it blends two motions.
        Pose target;
        statePose(next_, nextTime_, target);
        blendPose(out, target, transitionProgress(), out);
    }
}

float StateMachine::rootSpeed() const {
    auto speedOf = [&](int state) {
        const StateDef& s = ctrl_->states[state];
        if (s.motions.empty()) return 0.0f;
        int a, b;
        float w;
        blendWeights(s, a, b, w);
        // Play speed scales the result: halfway between motions of 1.5 and 4.5, a state at speed 2
        // gives 6.
        return lerp(s.motions[a].motion->rootSpeed, s.motions[b].motion->rootSpeed, w) * stateSpeed(state);
    };
    if (!ctrl_ || current_ < 0) return 0;
    float v = speedOf(current_);
    if (next_ >= 0) v = lerp(v, speedOf(next_), transitionProgress());
    return v;
}

}  // namespace zn
