/*
 * Implements a scene object's ownership of components, its lookups and its cached active state.
 * Changing the active flag, joining a scene or getting a new parent leads to
 * refreshActiveInHierarchy, which has the scene run the component hooks and then walks down to the
 * children. A shared table lists objects by id, so other code can keep an id instead of a pointer.
 */
#include "engine/core/Object.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

#include <unordered_map>

namespace zn {
namespace {
std::unordered_map<uint64_t, Object*>& liveObjects() {
    static std::unordered_map<uint64_t, Object*> m;
    return m;
}
// Ids count up and are not reused, so an id kept after its object is gone cannot find a newer one.
uint64_t nextObjectId = 1;
}  // namespace

Object* findLiveObject(uint64_t id) {
    auto it = liveObjects().find(id);
    return it == liveObjects().end() ? nullptr : it->second;
}

Object::Object(std::string n) : name(std::move(n)), transform_(*this), id_(nextObjectId++) { liveObjects()[id_] = this; }

Object::~Object() {
    // Components go first, while the object they point at still exists.
    components_.clear();
    // Erased after the components, so their destructors can still look this object up.
    liveObjects().erase(id_);
}

Component* Object::attach(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    c->object_ = this;
    if (!c->type_) TypeRegistry::assignType(*c);
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // On a live object the component wakes before attach returns; otherwise it waits for the
    // object's activation.
    if (activeInHierarchy_ && scene_) scene_->componentBecameActive(*raw);
    return raw;
}

Component* Object::addComponent(const std::string& typeName) {
    auto c = TypeRegistry::get().create(typeName);
    if (!c) {
        logError("no component type named ", typeName, " (adding to ", name, ")");
        return nullptr;
    }
    return attach(std::move(c));
}

Component* Object::getComponent(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->typeName() == typeName) return c.get();
    return nullptr;
}

Object* Object::child(int index) const {
    Transform* t = transform_.child(index);
    return t ? &t->object() : nullptr;
}

Object* Object::find(const std::string& path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

void Object::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    refreshActiveInHierarchy();
}

void Object::hierarchyChanged() { refreshActiveInHierarchy(); }

void Object::refreshActiveInHierarchy() {
    const Object* p = parent();
    // A root counts as having an active parent only while its scene runs, so nothing goes live
    // before Scene::start.
    const bool parentActive = p ? p->activeInHierarchy_ : (scene_ && scene_->running());
    const bool now = active_ && parentActive && !destroyPending_;
    if (now != activeInHierarchy_) {
        // Stored before the hooks run, since componentBecameActive reads it.
        activeInHierarchy_ = now;
        if (scene_) {
            // Copy: a hook may add components to this object.
            std::vector<Component*> list;
            for (auto& c : components_) list.push_back(c.get());
            for (Component* c : list) {
                if (now) scene_->componentBecameActive(*c);
                else scene_->componentBecameInactive(*c, true);
            }
        }
        // Children follow only when this object's state changed.
        std::vector<Transform*> kids = transform_.children();
        for (Transform* t : kids) t->object().refreshActiveInHierarchy();
    }
}

}  // namespace zn
