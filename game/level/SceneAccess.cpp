/*
 * Finds components by what their registered type offers and then reads, writes or calls them by
 * name. Most helpers go through one depth-first search that returns null for a null object or no
 * match, and the wrappers turn that null into false, an empty value or no action. Panels are a
 * special case: show, hide and toggleTween prefer a tween and fall back to the active flag.
 */
#include "game/level/SceneAccess.h"

#include <cstdio>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace zn::access {
namespace {

Component* firstMatching(Object* o, const std::function<bool(const Component&)>& match) {
    if (!o) return nullptr;
    // Components without a registered type are skipped, since the match functions follow type()
    // unchecked.
    for (auto& c : o->components())
        if (c->type() && match(*c)) return c.get();
    // An object's own components win over its children's, and a grandchild under the first child
    // is found before the second child.
    for (Transform* ch : o->transform().children())
        if (Component* c = firstMatching(&ch->object(), match)) return c;
    return nullptr;
}

}  // namespace

namespace {
// A panel with a tween of its own opens and closes through it (the tween switches the
// object on and off), so its animation plays and the tween's state stays true.
Component* ownTween(Object* o) {
    if (!o) return nullptr;
    // All three operations must be on one component of this very object. Children are not
    // searched, so a panel is not opened through the tween of something inside it.
    for (auto& c : o->components())
        if (c->type() && c->type()->op("Toggle") && c->type()->op("Open") && c->type()->op("Close")) return c.get();
    return nullptr;
}
}  // namespace

void show(Object* o) {
    if (Component* tween = ownTween(o)) tween->call("Open");
    else setActive(o, true);
}
void hide(Object* o) {
    if (Component* tween = ownTween(o)) tween->call("Close");
    else setActive(o, false);
}
void setActive(Object* o, bool on) {
    if (o) o->SetActive(on);
}

Component* withField(Object* o, const std::string& field) {
    return firstMatching(o, [&](const Component& c) { return c.type()->field(field) != nullptr; });
}

Component* withOp(Object* o, const std::string& op) {
    return firstMatching(o, [&](const Component& c) { return c.type()->op(op) != nullptr; });
}

Component* ofType(Object* o, const std::string& typeName, bool inChildren) {
    if (!o) return nullptr;
    // Without inChildren only this object is asked; with it, the search still starts at the object
    // itself.
    if (!inChildren) return o->getComponent(typeName);
    return firstMatching(o, [&](const Component& c) { return c.typeName() == typeName; });
}

Component* activeOfType(Object* o, const std::string& typeName) {
    return firstMatching(o, [&](const Component& c) {
        // Tests the whole parent chain, so a component on an object that is on but sits under a
        // hidden parent is passed over.
        return c.typeName() == typeName && c.object().activeInHierarchy();
    });
}

bool setField(Component* c, const std::string& field, const Value& value) {
    // The field test matters for callers that pass a component found by other means, as
    // setTweenTiming does with one found by its "Toggle" operation.
    return c && c->hasField(field) && c->set(field, value);
}

bool setField(Object* o, const std::string& field, const Value& value) {
    return setField(withField(o, field), field, value);
}

Value getField(Object* o, const std::string& field) {
    Component* c = withField(o, field);
    return c ? c->get(field) : Value();
}

bool call(Object* o, const std::string& op, const ValueList& args) {
    Component* c = withOp(o, op);
    return c && c->call(op, args);
}

void setText(Object* label, const std::string& text) {
    if (!label) return;
    if (!setField(label, "text", text)) logDebug("label ", label->name, " has no text to set");
}

std::string getText(Object* label) {
    Value v = getField(label, "text");
    // A null label, a missing field and a field that is not a string all read as empty text.
    return v.isString() ? v.asString() : std::string();
}

void toggleTween(Object* panel) {
    if (!panel) return;
    // Unlike show and hide, this also finds a tween on a child, and "Toggle" alone is enough.
    if (Component* tween = withOp(panel, "Toggle")) {
        // The tween switches its own object on to open and off once closed.
        tween->call("Toggle");
        // Switching the panel as well would work against the tween, so the direct switch is only
        // for panels without one.
        return;
    }
    panel->SetActive(!panel->activeSelf());
}

void setTweenTiming(Object* panel, bool realtime, float duration) {
    Component* tween = withOp(panel, "Toggle");
    if (!tween) return;
    setField(tween, "realtime", realtime);
    setField(tween, "duration", duration);
}

void setComponentEnabled(Object* o, const std::string& typeName, bool on) {
    if (Component* c = ofType(o, typeName)) c->setEnabled(on);
}

void setAnimBool(Object* o, const std::string& flag, bool value) {
    if (Component* anim = ofType(o, "Animator", true)) anim->call("SetBool", {flag, value});
}

std::string formatNumber(double v) {
    char buf[32];
    // 1234567 is written in full, but 12345678 needs an eighth digit and becomes 1.234568e+07.
    std::snprintf(buf, sizeof buf, "%.7g", v);
    return buf;
}

}  // namespace zn::access
