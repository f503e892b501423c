#pragma once
// Plays an animation controller (content/animators/NAME.json) on the object: runs its
// state machine every frame, poses the humanoid bones found below the object
// ("mixamorig:Hips" ...), moves the object by the motion when applyRootMotion is on, and
// calls the operations named by animation events on the object's components.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/BoneBinding.h"
#include "engine/anim/StateMachine.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class Animator : public Component {
public:
    static void describe(Type<Animator>& t);

    std::string controller;        // name of the controller file
    bool applyRootMotion = false;  // walk and run motions carry the object forward
    float speed = 1;               // playback speed of every state
    bool unscaledTime = false;     // keeps playing while the game is paused

    void Awake() override;
    void Update() override;

    void Play(const std::string& state) { playAt(state, 0); }
    void playAt(const std::string& state, float normalizedTime);
    // Blends into `state` over a fraction of the length of the state being left; 0 switches at once.
    void CrossFade(const std::string& state, float normalizedTransition);
    void SetBool(const std::string& name, bool value) { sm_.setBool(name, value); }
    void SetTrigger(const std::string& name) { sm_.setTrigger(name); }
    void ResetTrigger(const std::string& name) { sm_.resetTrigger(name); }
    void SetInteger(const std::string& name, int value) { sm_.setInteger(name, value); }
    void SetFloat(const std::string& name, float value) { sm_.setFloat(name, value); }
    bool GetBool(const std::string& name) const { return sm_.getBool(name); }
    int GetInteger(const std::string& name) const { return sm_.getInteger(name); }
    float GetFloat(const std::string& name) const { return sm_.getFloat(name); }

    // The base layer's current state (the one being left while a cross-fade runs).
    const std::string& currentStateName() const { return sm_.currentStateName(); }
    bool isCurrentState(const std::string& state) const { return sm_.currentStateName() == state; }
    float normalizedTime() const { return sm_.normalizedTime(); }
    bool isInTransition() const { return sm_.inTransition(); }
    const std::string& nextStateName() const { return sm_.nextStateName(); }

    // Loads another controller and starts in its default state.
    void setController(const std::string& name);
    bool hasController() const { return sm_.controller() != nullptr; }
    // Finds the bones again (after the rig below the object was rebuilt).
    void rebind();
    // Runs one step of `dt` seconds: state machine, events, pose. Update calls it.
    void step(float dt);
    const StateMachine& stateMachine() const { return sm_; }
    int boundBoneCount() const { return bones_.count; }

private:
    void applyPose();
    void sendEvent(const AnimEvent& e);

    StateMachine sm_;
    std::string loaded_;  // controller name the machine holds
    bool bound_ = false;
    BoneBinding bones_;
    Pose pose_;
    std::vector<const AnimEvent*> fired_;
    std::vector<std::string> missingReceivers_;
};

}  // namespace zn
