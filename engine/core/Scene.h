#pragma once
// A scene: the objects of one build index, and the per-frame passes over them.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace zn {

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool running() const { return running_; }

    // New empty object; live at once in a running scene.
    Object* createObject(const std::string& name, Transform* parent = nullptr);
    // Copies an object tree with its components and field values; references inside the
    // tree point to the copies. Awake and OnEnable run at once, Start before the first update.
    Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    Object* instantiate(const Object& original, Transform* parent = nullptr);
    // Destroys at the end of the frame, or after `delay` seconds of game time.
    void destroy(Object* object, float delay = 0);

    // Lookups. `find` takes a name or a "Parent/Child" path from a root.
    Object* find(const std::string& nameOrPath, bool includeInactive = false) const;
    Object* findWithTag(const std::string& tag) const;
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    template <class T> T* findComponent(bool includeInactive = false) const {
        for (auto& o : objects_)
            if ((includeInactive || o->activeInHierarchy()) && !o->destroyed())
                if (T* t = o->template getComponent<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if ((includeInactive || o->activeInHierarchy()) && !o->destroyed())
                for (T* t : o->template getComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    // Required references the file left empty, when the load was told to warn rather than
    // fail (a windowed build); the developer overlay lists them.
    const std::vector<std::string>& missingReferences() const { return missingReferences_; }
    void setMissingReferences(std::vector<std::string> lines) { missingReferences_ = std::move(lines); }
    // What a partial scene (a test stand-in for part of a level) stands in for; "" for a
    // whole scene, whose required references must all be filled.
    const std::string& partial() const { return partial_; }
    void setPartial(std::string what) { partial_ = std::move(what); }
    std::vector<Object*> roots() const;

    // --- engine side ---
    // Takes an object built elsewhere (the loader, another scene) into this scene.
    Object* adopt(std::unique_ptr<Object> object);
    // Hands an object tree over to another scene, keeping it live.
    void moveTo(Object& root, Scene& other);
    // Runs Awake and OnEnable for everything built so far and starts the frame passes.
    void start();
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runGUI();
    void broadcastApplicationPause(bool paused);
    void broadcastApplicationQuit();
    // Removes what was destroyed this frame.
    void flushDestroys();
    // Ends the scene: OnDisable and OnDestroy for everything, sequences stopped.
    void unload();

    // Lifecycle bookkeeping called by objects and components.
    void componentBecameActive(Component& c);
    // Deactivating the object (not just disabling the component) also ends its sequences.
    void componentBecameInactive(Component& c, bool objectDeactivated);
    void markForDestroy(Object& o);

private:
    Object* instantiateInactive(const Object& original, Transform* parent);
    void destroyNow(Object& o);
    void clearReferencesTo(const std::unordered_set<Object*>& doomed);
    void collectTree(Object& root, std::vector<Object*>& out);

    std::string name_;
    int buildIndex_;
    bool running_ = false;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::string> missingReferences_;
    std::string partial_;
    std::vector<uint64_t> pendingStart_;
    std::vector<Object*> pendingDestroy_;
};

}  // namespace zn
