/*
 * Looks components up by type or field name and reads, writes or calls them through the registry,
 * with null checks so that callers can chain a failed lookup straight into the next call.
 */
#include "packages/character/ByName.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace zn::byname {

Component* component(const Object* o, const std::string& type) {
    return o && !o->destroyed() ? o->getComponent(type) : nullptr;
}

Component* withField(const Object* o, const std::string& field) {
    if (!o || o->destroyed()) return nullptr;
    // With several matching components, the first in the object's own order is taken.
    for (auto& c : o->components())
        if (c->hasField(field)) return c.get();
    return nullptr;
}

Component* findInScene(const std::string& type) {
    // Without an engine there is no scene to ask for, so the search ends with null.
    Scene* s = Engine::exists() ? activeScene() : nullptr;
    if (!s) return nullptr;
    for (auto& o : s->objects())
        if (o->activeInHierarchy() && !o->destroyed())
            if (Component* c = o->getComponent(type)) return c;
    return nullptr;
}

bool call(Component* c, const std::string& op, const ValueList& args) {
    return c && c->call(op, args);
}

Value field(const Component* c, const std::string& name, const Value& fallback) {
    return c && c->hasField(name) ? c->get(name) : fallback;
}

bool flag(const Component* c, const std::string& name, bool fallback) {
    return asFlag(field(c, name), fallback);
}

double number(const Component* c, const std::string& name, double fallback) {
    Value v = field(c, name);
    // A field that exists but does not hold a number gives the fallback too.
    return v.isNumber() ? v.asNumber() : fallback;
}

bool setField(Component* c, const std::string& name, const Value& v) { return c && c->set(name, v); }

}  // namespace zn::byname
