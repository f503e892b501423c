#pragma once
// The running state of one animator on its base layer: parameter values, the current
// state and its normalized time, and the cross-fade into the next state. Plain logic:
// the Animator component feeds it time and turns its output into bone rotations.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/Motion.h"

namespace zn {

class StateMachine {
public:
    void setController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* controller() const { return ctrl_.get(); }

    // Parameters by name; unknown names or wrong kinds log once and change nothing.
    void setFloat(const std::string& name, float v);
    void setInteger(const std::string& name, int v);
    void setBool(const std::string& name, bool v);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    float getFloat(const std::string& name) const;
    int getInteger(const std::string& name) const;
    bool getBool(const std::string& name) const;
    bool hasParameter(const std::string& name) const;

    // Switches at once; false (logged) when there is no such state.
    bool play(const std::string& state, float normalizedTime = 0);
    // Blends into `state` over `normalizedDuration` of the length of the state being left.
    bool crossFade(const std::string& state, float normalizedDuration, float normalizedOffset = 0);

    // Advances by dt seconds: times, events passed, the cross-fade, then at most one
    // transition. Events passed are appended to `fired`.
    void update(float dt, std::vector<const AnimEvent*>& fired);

    // The base layer. While a cross-fade runs, the current state is the one being left.
    int currentState() const { return current_; }
    const std::string& currentStateName() const;
    float normalizedTime() const { return currentTime_; }
    bool inTransition() const { return next_ >= 0; }
    int nextState() const { return next_; }
    const std::string& nextStateName() const;
    float nextNormalizedTime() const { return nextTime_; }
    // 0..1 progress of the cross-fade (0 when none runs).
    float transitionProgress() const;
    // Seconds of the running cross-fade.
    float transitionDuration() const { return transitionSeconds_; }
    // The state's length in seconds at the current parameters and speed 1.
    float stateLength(int state) const;

    // The blended pose of the current and next state.
    void evaluate(Pose& out) const;
    // Forward speed of the blended motions, for root motion.
    float rootSpeed() const;

private:
    int param(const std::string& name, const char* what) const;
    float stateSpeed(int state) const;
    void statePose(int state, float time, Pose& out) const;
    bool conditionsHold(const TransitionDef& t) const;
    bool exitTimeReached(const TransitionDef& t, float prev, float now) const;
    void begin(int target, float durationSeconds, float offset);
    void collectEvents(int state, float prev, float now, std::vector<const AnimEvent*>& fired) const;
    void blendWeights(const StateDef& s, int& a, int& b, float& w) const;

    std::shared_ptr<const AnimatorController> ctrl_;
    std::vector<float> values_;
    int current_ = -1;
    float currentTime_ = 0;
    float prevCurrentTime_ = 0;
    int next_ = -1;
    float nextTime_ = 0;
    float transitionElapsed_ = 0;
    float transitionSeconds_ = 0;
    mutable std::vector<std::string> warned_;
    mutable Pose scratch_;
};

}  // namespace zn
