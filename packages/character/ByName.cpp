#include "packages/character/ByName.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace zn::byname {

namespace {
// Values written here never name other objects by id: references come in resolved.
struct DirectValues : ReadContext {
    void objectRef(const std::string& id, std::function<void(Object*)> assign) override {
        Object* o = detail::findObjectForCall(id);
        if (!o) throw FieldError("no object named \"" + id + "\"");
        assign(o);
    }
    bool prefabExists(const std::string&) override { return true; }
};
}  // namespace

Component* component(const Object* o, const std::string& type) {
    return o && !o->destroyed() ? o->getComponent(type) : nullptr;
}

Component* withField(const Object* o, const std::string& field) {
    if (!o || o->destroyed()) return nullptr;
    for (auto& c : o->components())
        if (c->type() && c->type()->field(field)) return c.get();
    return nullptr;
}

Component* findInScene(const std::string& type) {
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
    if (!c || !c->type()) return fallback;
    const FieldInfo* f = c->type()->field(name);
    return f ? f->write(*c) : fallback;
}

bool flag(const Component* c, const std::string& name, bool fallback) {
    Value v = field(c, name);
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return v.asNumber() != 0;
    return fallback;
}

double number(const Component* c, const std::string& name, double fallback) {
    Value v = field(c, name);
    return v.isNumber() ? v.asNumber() : fallback;
}

bool setField(Component* c, const std::string& name, const Value& v) {
    if (!c || !c->type()) return false;
    const FieldInfo* f = c->type()->field(name);
    if (!f) {
        logError("no field ", name, " on ", c->typeName());
        return false;
    }
    try {
        DirectValues ctx;
        f->read(*c, v, ctx);
        return true;
    } catch (const FieldError& e) {
        logError(c->typeName(), ".", name, ": ", e.what());
        return false;
    }
}

}  // namespace zn::byname
