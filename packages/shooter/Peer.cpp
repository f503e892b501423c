/*
 * Wraps by-name component access so that a missing component, operation or field gives a plain
 * result instead of needing a check in the caller. The has tests accept null, and the other calls
 * lean on them.
 */
#include "packages/shooter/Peer.h"

namespace zn::peer {

Component* find(const Object& o, const char* typeName) { return o.getComponent(typeName); }

// The walk starts at the object itself, so its own component wins over a parent's.
Component* findInParents(const Object& o, const char* typeName) {
    for (const Object* p = &o; p; p = p->parent())
        if (Component* c = p->getComponent(typeName)) return c;
    return nullptr;
}

bool hasOp(const Component* c, const std::string& op) { return c && c->hasOp(op); }

bool hasField(const Component* c, const std::string& field) { return c && c->hasField(field); }

bool call(Component* c, const std::string& op, const ValueList& args) {
    if (!hasOp(c, op)) return false;
    return c->call(op, args);
}

Value get(const Component* c, const std::string& field) { return hasField(c, field) ? c->get(field) : Value(); }

// The fallback covers a missing component or field and also a value that is not a number.
float getFloat(const Component* c, const std::string& field, float fallback) {
    Value v = get(c, field);
    return v.isNumber() ? float(v.asNumber()) : fallback;
}

bool getBool(const Component* c, const std::string& field, bool fallback) {
    return asFlag(get(c, field), fallback);
}

bool set(Component* c, const std::string& field, const Value& v) { return hasField(c, field) && c->set(field, v); }

void setEnabled(Component* c, bool on) {
    if (c) c->setEnabled(on);
}

}  // namespace zn::peer
