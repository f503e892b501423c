/*
 * Reads and writes live game state by dotted text paths. resolveDumpPath tries the prefs prefix
 * first, then the fixed names, then an object's own properties, and last a component field;
 * setPath covers only an object's active state, a component's enabled state and its fields. Both
 * cut paths at the last dot and find components through resolveComponent, which searches the
 * scenes by type when no object is named. A failure comes back as null or false, with why filled
 * in where there is a reason to tell.
 */
#include "app/Paths.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/WallClock.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UiTree.h"

namespace zn {
namespace {

// The objects whose UI graphics draw this frame, bottom first, one entry per run of
// graphics of one object, with "(repaint)" where the OnGUI repaint (the minimap) draws.
Value uiDrawOrder() {
    ui::UiTree& tree = ui::uiTree();
    tree.build();
    ValueList out;
    auto add = [&](const std::string& name) {
        // Only neighbours are merged: graphics of A, A, B, A give A, B, A, so it stays visible
        // that B draws between parts of A.
        if (out.empty() || !out.back().isString() || out.back().asString() != name) out.push_back(name);
    };
    // Runs one step past the last item, so a repaint that comes after all graphics, with repaintAt
    // equal to the item count, is still listed.
    for (size_t i = 0; i <= tree.items.size(); ++i) {
        if (i == tree.repaintAt) add("(repaint)");
        if (i < tree.items.size()) add(tree.nodes[size_t(tree.items[i].node)].object->name);
    }
    return out;
}

// Splits "a.b.c" at its last dot: {"a.b", "c"}.
std::pair<std::string, std::string> splitLast(const std::string& s) {
    // Cutting at the last dot leaves earlier dots in the head. Text without a dot becomes the tail
    // with an empty head, which resolveComponent takes to mean a bare type.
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

Object* findScriptObject(const std::string& nameOrPath) { return detail::findObjectForCall(nameOrPath); }

Component* findSingleComponent(const std::string& type, std::string& why) {
    // The live one when exactly one is live; otherwise the only one there is.
    std::vector<Component*> all, live;
    scenes().forEachScene([&](Scene& s) {
        for (auto& o : s.objects()) {
            // An object marked destroyed can still be in the list; counting it could make a type
            // look ambiguous.
            if (o->destroyed()) continue;
            for (auto& c : o->components())
                if (c->typeName() == type) {
                    all.push_back(c.get());
                    if (o->activeInHierarchy()) live.push_back(c.get());
                }
        }
    });
    // One active among three resolves to the active one; two active are ambiguous, and so are two
    // inactive with none active. What counts is whether the object is active in its hierarchy, so
    // a disabled component on an active object is still live.
    if (live.size() == 1) return live[0];
    if (live.empty() && all.size() == 1) return all[0];
    why = all.empty() ? "no " + type + " in the scene" : "more than one " + type + " in the scene";
    return nullptr;
}

Value resolveDumpPath(const std::string& path, std::string& why) {
    if (path.rfind("prefs.", 0) == 0) {
        auto e = prefs().entry(path.substr(6));
        // A missing key is a plain null without a reason; damage is what fills why.
        if (!e) return {};
        if (!e->damage.empty()) {
            why = "damaged value (" + e->damage + ")";
            return {};
        }
        return e->isText ? Value(e->text) : Value(e->intValue);
    }
    const Time& t = time();
    if (path == "time.timeScale") return t.timeScale;
    if (path == "time.time") return t.time;
    if (path == "time.unscaledTime") return t.unscaledTime;
    if (path == "scene.index") return scenes().activeIndex();
    if (path == "clock.now") return wallclock::formatIso8601(wallclock::now());
    if (path == "render.ambientLight") {
        const Color a = renderSettings().ambientLight;
        return ValueList{a.r, a.g, a.b, a.a};
    }
    if (path == "toast.text") return currentToast();
    if (path == "ui.drawOrder") return uiDrawOrder();
    if (path == "audio.silenced") return AudioDevice::get().silenced();
    if (path == "audio.loudest") return AudioDevice::get().loudestOutput();
    if (path == "audio.playingLoops") return AudioSource::playingLoopCount();
    if (path == "audio.soundingLoops") return AudioSource::soundingLoopCount();

    auto [head, last] = splitLast(path);
    if (head.empty()) {
        why = "path needs Object.property or Object.Type.field";
        return {};
    }
    // Object properties win over component fields. A last part that is none of them falls through,
    // so an object that shares its name with a component type does not hide that type's other
    // fields.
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
        if (last == "rect") {
            // Where a UI element is on screen: [left, bottom, right, top] in render pixels.
            auto* rt = o->getComponent<RectTransform>();
            if (!rt) return {};
            ui::uiTree().build();
            for (const ui::UiNode& n : ui::uiTree().nodes)
                if (n.object == o) {
                    const ui::Rect r = ui::pixelBounds(n);
                    return ValueList{r.min.x, r.min.y, r.max.x, r.max.y};
                }
            return {};  // not shown
        }
        if (last == "eulerAngles") {
            const Vec3 e = o->transform().eulerAngles();
            return ValueList{e.x, e.y, e.z};
        }
    }
    // "Yard/Gate.Door.open" splits into "Yard/Gate.Door" and "open", then into "Yard/Gate" and
    // "Door". "Door.open" leaves the object part empty, so the single Door is looked up by type.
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
        // When no object has this name the path goes on as a component field, so "Door.active" can
        // still reach a field called active on the single Door.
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
    // Neither the field name nor the value's type is checked here; set decides, and gets why for
    // the reason.
    return c->set(last, value, &why);
}

}  // namespace zn
