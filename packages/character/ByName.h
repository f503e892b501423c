#pragma once
// Reaching components of other kits and of the game by their registered type names.
// The character kit sits below the game (it may include engine headers only), so the
// level controller, the HUD and the victims of a hit are found and called through the
// type registry, the same way scene bindings and animation events call them. Thin,
// null-safe wrappers over Component::get/set/call.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace zn::byname {

// The component of that registered type on the object; nullptr when either is missing.
Component* component(const Object* o, const std::string& type);
// The first component on the object whose type has that field.
Component* withField(const Object* o, const std::string& field);
// The first live component of that type in the active scene.
Component* findInScene(const std::string& type);
// Calls a registered operation; false (and a log line) when it is missing or refuses
// the arguments, false without a line when the component is null.
bool call(Component* c, const std::string& op, const ValueList& args = {});
// Reads a field through the registry; `fallback` when the field or component is missing.
Value field(const Component* c, const std::string& name, const Value& fallback = {});
bool flag(const Component* c, const std::string& name, bool fallback = false);
double number(const Component* c, const std::string& name, double fallback = 0);
// Writes a field; false (and a log line) when the field is missing or the value does not fit.
bool setField(Component* c, const std::string& name, const Value& v);

}  // namespace zn::byname
