#pragma once
// Null-safe helpers the level code uses to drive scene objects whose components belong to
// other subsystems (UI widgets, the player's input and controller, cameras, lights, audio).
// Those are reached through the type registry by field and operation name, so a scene
// that leaves an optional reference empty, or an object without the expected component,
// is skipped instead of failing. Field and operation access goes through
// Component::get/set/call.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace zn::access {

// Shows or hides an object; one with a tween of its own opens or closes through it.
void show(Object* o);
void hide(Object* o);
void setActive(Object* o, bool on);

// The first component on `o` (then its children, depth first, inactive ones included)
// whose type has the field or operation; nullptr when none has.
Component* withField(Object* o, const std::string& field);
Component* withOp(Object* o, const std::string& op);
// The first component of the registered type name on `o` or, if asked, its children.
Component* ofType(Object* o, const std::string& typeName, bool inChildren = false);
// The first component of the type on an active object at or under `o`: the gun the
// player holds among all of its guns.
Component* activeOfType(Object* o, const std::string& typeName);

// Sets a field by name on the first component that has it; false when none has or the
// value does not fit (logged).
bool setField(Object* o, const std::string& field, const Value& value);
bool setField(Component* c, const std::string& field, const Value& value);
// Reads a field by name; null when no component has it.
Value getField(Object* o, const std::string& field);
// Calls an operation by name on the first component that has it; false when none has.
bool call(Object* o, const std::string& op, const ValueList& args = {});

// UI: the text of a label, a tween toggle (a panel without a tween is switched on or off
// instead), the tween's clock and length, and a widget's enabled flag.
void setText(Object* label, const std::string& text);
std::string getText(Object* label);
void toggleTween(Object* panel);
void setTweenTiming(Object* panel, bool realtime, float duration);
void setComponentEnabled(Object* o, const std::string& typeName, bool on);

// Animation flags on the first animation controller under `o`.
void setAnimBool(Object* o, const std::string& flag, bool value);

// Real numbers written like the game's counters: up to 7 significant digits, no trailing
// zeros, so whole amounts have no decimals (150, 12.5).
std::string formatNumber(double v);

}  // namespace zn::access
