#include "app/Paths.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/storage/Prefs.h"

namespace zn {
namespace {

// Splits "a.b.c" at its last dot: {"a.b", "c"}.
std::pair<std::string, std::string> splitLast(const std::string& s) {
    const size_t dot = s.rfind('.');
    if (dot == std::string::npos) return {"", s};
    return {s.substr(0, dot), s.substr(dot + 1)};
}

// The component of "Object.Type" (or the single one of "Type" when the object part is empty).
Component* resolveComponent(const std::string& objectPath, const std::string& type, std::string& why) {
    if (objectPath.empty()) return findSingleComponent(type, why);
    Object* o = findScriptObject(objectPath);
    if (!o) {
        why = "no object \"" + objectPath + "\"";
        return nullptr;
    }
    Component* c = o->getComponent(type);
    if (!c) why = o->name + " has no " + type;
    return c;
}

}  // namespace

Object* findScriptObject(const std::string& nameOrPath) { return scenes().find(nameOrPath, true); }

Component* findSingleComponent(const std::string& type, std::string& why) {
    // The live one when exactly one is live; otherwise the only one there is.
    std::vector<Component*> all, live;
    scenes().forEachScene([&](Scene& s) {
        for (auto& o : s.objects()) {
            if (o->destroyed()) continue;
            for (auto& c : o->components())
                if (c->typeName() == type) {
                    all.push_back(c.get());
                    if (o->activeInHierarchy()) live.push_back(c.get());
                }
        }
    });
    if (live.size() == 1) return live[0];
    if (live.empty() && all.size() == 1) return all[0];
    why = all.empty() ? "no " + type + " in the scene" : "more than one " + type + " in the scene";
    return nullptr;
}

Value resolveDumpPath(const std::string& path, std::string& why) {
    if (path.rfind("prefs.", 0) == 0) {
        auto e = prefs().entry(path.substr(6));
        if (!e) return {};
        return e->isText ? Value(e->text) : Value(e->intValue);
    }
    const Time& t = time();
    if (path == "time.timeScale") return t.timeScale;
    if (path == "time.time") return t.time;
    if (path == "time.unscaledTime") return t.unscaledTime;
    if (path == "scene.index") return scenes().activeIndex();

    auto [head, last] = splitLast(path);
    if (head.empty()) {
        why = "path needs Object.property or Object.Type.field";
        return {};
    }
    if (Object* o = findScriptObject(head)) {
        if (last == "active") return o->activeSelf();
        if (last == "activeInHierarchy") return o->activeInHierarchy();
        if (last == "tag") return o->tag;
        if (last == "name") return o->name;
        if (last == "layer") return layerName(o->layer);
        if (last == "position") {
            const Vec3 p = o->transform().position();
            return ValueList{p.x, p.y, p.z};
        }
        if (last == "eulerAngles") {
            const Vec3 e = o->transform().eulerAngles();
            return ValueList{e.x, e.y, e.z};
        }
    }
    auto [objectAndType, field] = splitLast(path);
    auto [objectPath, type] = splitLast(objectAndType);
    Component* c = resolveComponent(objectPath, type, why);
    if (!c) return {};
    if (field == "enabled") return c->enabled();
    if (!c->hasField(field)) {
        why = type + " has no field " + field;
        return {};
    }
    return c->get(field);
}

bool setPath(const std::string& path, const Value& value, std::string& why) {
    auto [head, last] = splitLast(path);
    if (last == "active") {
        if (Object* o = findScriptObject(head)) {
            if (!value.isBool()) { why = "active takes true or false"; return false; }
            o->SetActive(value.asBool());
            return true;
        }
    }
    auto [objectPath, type] = splitLast(head);
    Component* c = resolveComponent(objectPath, type, why);
    if (!c) return false;
    if (last == "enabled") {
        if (!value.isBool()) { why = "enabled takes true or false"; return false; }
        c->setEnabled(value.asBool());
        return true;
    }
    return c->set(last, value, &why);
}

}  // namespace zn
