#pragma once
// An animation controller as data: parameters, states with their motions and events,
// and the transitions between states. Read from content/animators/NAME.json:
//
//   {"parameters": [{"name": "Speed", "type": "float"}, {"name": "Punch", "type": "trigger"}],
//    "defaultState": "Free Movement",
//    "states": [
//      {"name": "Free Movement", "blend": "Speed",
//       "motions": [{"motion": "idle", "threshold": 0}, {"motion": "run", "threshold": 1}]},
//      {"name": "Punch", "motion": "punch_jab", "speed": 1.2,
//       "events": [{"time": 0.4, "call": "SetHittingTrue"}]}],
//    "transitions": [
//      {"from": "Any", "to": "Punch", "when": [{"if": "Punch"}], "duration": 0.1},
//      {"from": "Punch", "to": "Free Movement", "exitTime": 0.9, "duration": 0.2}]}
//
// Conditions: {"if": P} (bool on or trigger set), {"ifNot": P}, and for numbers
// {"param": P, "equals" | "notEqual" | "greater" | "less": N}. "duration" is a fraction of
// the length of the state being left, like CrossFade. An any-state transition may list
// "notFrom": [states] it must not interrupt (a body on the ground does not get up to flinch).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace zn {

struct Motion;

enum class ParamType { Float, Int, Bool, Trigger };

struct ParamDef {
    std::string name;
    ParamType type = ParamType::Float;
    float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
    int param = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct TransitionDef {
    int from = -1;  // -1: from any state
    int to = -1;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;   // normalized time of the state being left
    float duration = 0;   // fraction of the length of the state being left
    float offset = 0;     // normalized time the target starts at
    bool toSelf = false;  // an any-state transition may restart the current state
    std::vector<int> notFrom;  // states an any-state transition leaves alone
};

// An operation called by name on the object's components when the state's normalized
// time passes `time` (each cycle for looping states).
struct AnimEvent {
    float time = 0;
    std::string call;
    ValueList args;
};

struct BlendEntry {
    float threshold = 0;
    const Motion* motion = nullptr;
};

struct StateDef {
    std::string name;
    std::vector<BlendEntry> motions;  // one, or several blended by `blendParam`
    int blendParam = -1;
    float speed = 1;
    int speedParam = -1;  // a float parameter multiplying the speed
    bool loop = true;
    float length = 1;     // seconds when there is no motion
    std::vector<AnimEvent> events;
};

struct AnimatorController {
    std::string name;
    std::vector<ParamDef> params;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;
    int defaultState = 0;

    int findState(const std::string& n) const;
    int findParam(const std::string& n) const;
};

// Parses controller JSON; throws std::runtime_error naming what is wrong.
AnimatorController parseController(const std::string& jsonText, const std::string& name);
// content/animators/NAME.json, read once and shared; nullptr (with a log line) when it is
// missing or broken.
std::shared_ptr<const AnimatorController> loadController(const std::string& name);
// Forgets loaded controllers (tests that rewrite files).
void clearControllerCache();

}  // namespace zn
