#pragma once
// Reaching components of other subsystems (animation, navigation, physics bodies, the level
// controller) through the type registry, by their registered names. Game and kit code talks
// to them by operation and field name, the same way scene bindings and scripts do, so it
// does not depend on their C++ headers and works with whatever implements those names.
// Thin "where present" wrappers over Component::get/set/call: a missing component or field
// is skipped without a log line.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Value.h"

namespace zn::peer {

// The first component registered under `typeName` on the object, enabled or not.
Component* find(const Object& o, const char* typeName);
// Same, on the object or its nearest parent that has one.
Component* findInParents(const Object& o, const char* typeName);
// Calls an operation when the component exists and has it; false otherwise (no log line
// for a missing component: callers treat "where present" peers as optional).
bool call(Component* c, const std::string& op, const ValueList& args = {});
bool hasOp(const Component* c, const std::string& op);
bool hasField(const Component* c, const std::string& field);
// A field's current value; null when the component or the field is missing.
Value get(const Component* c, const std::string& field);
float getFloat(const Component* c, const std::string& field, float fallback);
bool getBool(const Component* c, const std::string& field, bool fallback);
// Sets a field from a value (an Object* value for object and component fields); false
// when the component or field is missing or the value does not fit (logged).
bool set(Component* c, const std::string& field, const Value& v);
void setEnabled(Component* c, bool on);

}  // namespace zn::peer
