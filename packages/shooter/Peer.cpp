#include "packages/shooter/Peer.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace zn::peer {

namespace {
// Field writes from code carry resolved objects, never ids to look up later.
struct DirectValues : ReadContext {
    void objectRef(const std::string& id, std::function<void(Object*)>) override {
        throw FieldError("object id \"" + id + "\" given where an object is needed");
    }
    bool prefabExists(const std::string&) override { return true; }
};
}  // namespace

Component* find(const Object& o, const char* typeName) { return o.getComponent(typeName); }

Component* findInParents(const Object& o, const char* typeName) {
    for (const Object* p = &o; p; p = p->parent())
        if (Component* c = p->getComponent(typeName)) return c;
    return nullptr;
}

bool hasOp(const Component* c, const std::string& op) { return c && c->type() && c->type()->op(op); }

bool hasField(const Component* c, const std::string& field) { return c && c->type() && c->type()->field(field); }

bool call(Component* c, const std::string& op, const ValueList& args) {
    if (!hasOp(c, op)) return false;
    return c->call(op, args);
}

Value get(const Component* c, const std::string& field) {
    if (!hasField(c, field)) return {};
    return c->type()->field(field)->write(*c);
}

float getFloat(const Component* c, const std::string& field, float fallback) {
    Value v = get(c, field);
    return v.isNumber() ? float(v.asNumber()) : fallback;
}

bool getBool(const Component* c, const std::string& field, bool fallback) {
    Value v = get(c, field);
    return v.isBool() ? v.asBool() : fallback;
}

bool set(Component* c, const std::string& field, const Value& v) {
    if (!hasField(c, field)) return false;
    DirectValues ctx;
    try {
        c->type()->field(field)->read(*c, v, ctx);
        return true;
    } catch (const std::exception& e) {
        logWarn(c->typeName(), ".", field, " on ", c->object().name, ": ", e.what());
        return false;
    }
}

void setEnabled(Component* c, bool on) {
    if (c) c->setEnabled(on);
}

}  // namespace zn::peer
