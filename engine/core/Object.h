#pragma once
// A scene object: name, tag, layer, active flag, transform and ordered components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace zn {

class Scene;

class Object {
public:
    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;
    std::string tag = "Untagged";
    uint64_t id() const { return id_; }
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool destroyed() const { return destroyPending_; }
    bool compareTag(const std::string& t) const { return tag == t; }

    // Components.
    template <class T> T* addComponent() { return static_cast<T*>(attach(std::make_unique<T>())); }
    Component* addComponent(const std::string& typeName);
    Component* attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponent(const std::string& typeName) const;

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive children only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->transform_.parent() ? &o->transform_.parent()->object() : nullptr)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    // Child by index or by "A/B" path, nullptr when missing.
    Object* child(int index) const;
    Object* find(const std::string& path) const;
    Object* parent() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }

    // Called by the transform when this object gets a new parent.
    void hierarchyChanged();

private:
    friend class Scene;
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children()) ch->object().collectInChildren<T>(out, includeInactive);
    }
    void refreshActiveInHierarchy();

    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    uint64_t id_;
    bool active_ = true;
    bool activeInHierarchy_ = false;  // true once the object is live in a running scene
    bool destroyPending_ = false;
};

// Looks up an object that may have been destroyed since; nullptr once it is gone.
Object* findLiveObject(uint64_t id);

}  // namespace zn
