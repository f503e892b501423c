/*
 * Owns a scene's objects and drives the life of their components. Activation runs Awake and
 * OnEnable and queues the component for runStarts; the update passes skip it until it has started.
 * Destruction takes two steps: marking a tree, then flushDestroys, which runs the last hooks,
 * clears references and frees the objects. The passes walk objects_ by index, so hooks may append
 * objects but nothing may be erased during a pass; flushDestroys and moveTo belong between passes.
 */
#include "engine/core/Scene.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
    // Unloading runs hooks and reaches Engine::current(), so the engine must outlive a running
    // scene that holds components.
    if (running_) unload();
}

Object* Scene::adopt(std::unique_ptr<Object> object) {
    Object* raw = object.get();
    raw->scene_ = this;
    objects_.push_back(std::move(object));
    // Comes last because it may run hooks, which can then find the object listed in its scene.
    raw->refreshActiveInHierarchy();
    return raw;
}

Object* Scene::createObject(const std::string& name, Transform* parent) {
    auto o = std::make_unique<Object>(name);
    Object* raw = o.get();
    raw->active_ = false;  // no hooks until it sits in the hierarchy
    adopt(std::move(o));
    if (parent) raw->transform().setParent(parent, false);
    raw->SetActive(true);
    return raw;
}

namespace {

// Copies `src` under `parent`, which must be inactive in the hierarchy so that nothing in
// the copy runs a hook before all of it exists.
Object* cloneTree(const Object& src, Scene& scene, Transform* parent, std::unordered_map<const Object*, Object*>& map,
                  std::vector<std::pair<const Component*, Component*>>& comps) {
    auto fresh = std::make_unique<Object>(src.name);
    // Inactive before adopt, which would otherwise make it live in a running scene while it still
    // has no parent.
    fresh->SetActive(false);
    Object* copy = scene.adopt(std::move(fresh));
    copy->tag = src.tag;
    copy->layer = src.layer;
    map[&src] = copy;
    copy->transform().setParent(parent, false);
    // The original's own flag can be restored already: under an inactive parent the copy stays
    // inactive in the hierarchy.
    copy->SetActive(src.activeSelf());
    copy->transform().localPosition = src.transform().localPosition;
    copy->transform().localRotation = src.transform().localRotation;
    copy->transform().localScale = src.transform().localScale;
    for (auto& c : src.components()) {
        if (!c->type()) {
            logWarn("instantiate: component without a registered type on ", src.name, " is not copied");
            continue;
        }
        auto nc = TypeRegistry::get().create(c->type()->name);
        // References copied here are redirected later by instantiateInactive, once the map holds
        // the whole tree.
        for (auto& f : c->type()->fields) f.copy(*c, *nc);
        nc->setEnabled(c->enabled());
        Component* raw = nc.get();
        copy->attach(std::move(nc));
        comps.push_back({c.get(), raw});
    }
    for (Transform* ch : src.transform().children()) cloneTree(ch->object(), scene, &copy->transform(), map, comps);
    return copy;
}

}  // namespace

// Builds the copy under a temporary inactive parent, redirects its references, then hangs it under
// the real parent with its own flag off, so the caller decides when hooks run.
Object* Scene::instantiateInactive(const Object& original, Transform* parent) {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> comps;
    Object* staging = createObject("__instantiate", nullptr);
    staging->SetActive(false);
    Object* root = cloneTree(original, *this, &staging->transform(), map, comps);
    // A reference to an object inside the original tree becomes one to its copy; a reference to an
    // object outside the tree stays as it is.
    const RemapFn remap = [&map](Object* o) {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    };
    for (auto& [from, to] : comps)
        for (auto& f : to->type()->fields)
            if (f.remap) f.remap(*to, remap);
    // Must precede the move out of staging, or a live parent would start the hooks at once.
    root->SetActive(false);
    root->transform().setParent(parent, false);
    // Marked only after the copy has left, since marking takes the whole tree below.
    markForDestroy(*staging);
    return root;
}

Object* Scene::instantiate(const Object& original, Transform* parent) {
    Object* root = instantiateInactive(original, parent);
    root->SetActive(original.activeSelf());
    return root;
}

Object* Scene::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    // Placed before it goes live, so Awake and OnEnable see the final pose.
    Object* root = instantiateInactive(original, parent);
    root->transform().setPosition(position);
    root->transform().setRotation(rotation);
    root->SetActive(original.activeSelf());
    return root;
}

void Scene::destroy(Object* object, float delay) {
    if (!object) return;
    if (delay <= 0) {
        markForDestroy(*object);
        return;
    }
    // The delayed call keeps the id, as the object may be gone by then, and asks the object for
    // its scene, which moveTo may have changed.
    const uint64_t id = object->id();
    Engine::current().scheduler().after(delay, [id] {
        if (Object* o = findLiveObject(id))
            if (o->scene()) o->scene()->markForDestroy(*o);
    });
}

void Scene::markForDestroy(Object& o) {
    if (o.destroyPending_) return;
    std::vector<Object*> tree;
    collectTree(o, tree);
    // Marking does not deactivate: until the flush these objects can still get updates, while the
    // find methods and roots skip them.
    for (Object* t : tree) t->destroyPending_ = true;
    // Only the root is queued; the flush collects the tree again, so children added meanwhile go
    // too.
    pendingDestroy_.push_back(&o);
}

void Scene::collectTree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* t : root.transform().children()) collectTree(t->object(), out);
}

void Scene::destroyNow(Object& o) {
    for (auto& c : o.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        Engine::current().scheduler().stopAll(c.get());
    }
    // A second loop, so that all components of the object are disabled before the first OnDestroy.
    // Those that never woke get none.
    for (auto& c : o.components_)
        if (c->awoken_) c->OnDestroy();
    o.activeInHierarchy_ = false;
}

// Works in stages over a whole batch: hooks, detaching, clearing references, and only then
// freeing, so a hook can still read other objects of the batch.
void Scene::flushDestroys() {
    // Hooks may mark further objects; they gather in the emptied list and are handled in the next
    // round.
    while (!pendingDestroy_.empty()) {
        std::vector<Object*> roots;
        roots.swap(pendingDestroy_);
        std::unordered_set<Object*> doomed;
        for (Object* r : roots) {
            std::vector<Object*> tree;
            collectTree(*r, tree);
            for (Object* t : tree) destroyNow(*t);
            for (Object* t : tree) doomed.insert(t);
        }
        for (Object* r : roots) {
            // The parent may survive, and would otherwise keep a pointer to a freed child.
            if (r->transform_.parent_) {
                std::erase(r->transform_.parent_->children_, &r->transform_);
                r->transform_.parent_ = nullptr;
            }
        }
        clearReferencesTo(doomed);
        std::erase_if(objects_, [&](const std::unique_ptr<Object>& o) { return doomed.count(o.get()) > 0; });
    }
}

void Scene::clearReferencesTo(const std::unordered_set<Object*>& doomed) {
    // A reference field (an object, a component, a list of them, an action's target) that
    // named a destroyed object would point at freed memory: it reads as empty from now on.
    const RemapFn forget = [&doomed](Object* o) { return doomed.count(o) ? nullptr : o; };
    for (auto& o : objects_) {
        if (doomed.count(o.get())) continue;
        for (auto& c : o->components_)
            for (auto& f : c->type()->fields)
                if (f.remap) f.remap(*c, forget);
    }
}

// With a slash, the first part must name a root, and roots sharing that name are tried in turn.
// Without one, an object at any depth can match, and the first in list order wins.
Object* Scene::find(const std::string& nameOrPath, bool includeInactive) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        const std::string first = nameOrPath.substr(0, slash);
        for (auto& o : objects_) {
            if (o->parent() || o->destroyed() || o->name != first) continue;
            // For "A/B/C", the root is "A" and this looks up "B/C" below it.
            Object* f = o->find(nameOrPath.substr(slash + 1));
            if (f && (includeInactive || f->activeInHierarchy())) return f;
        }
        return nullptr;
    }
    for (auto& o : objects_)
        if (o->name == nameOrPath && !o->destroyed() && (includeInactive || o->activeInHierarchy())) return o.get();
    return nullptr;
}

Object* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->destroyed()) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o->tag == tag && o->activeInHierarchy() && !o->destroyed()) out.push_back(o.get());
    return out;
}

std::vector<Object*> Scene::roots() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (!o->parent() && !o->destroyed()) out.push_back(o.get());
    return out;
}

void Scene::moveTo(Object& root, Scene& other) {
    if (root.parent()) root.transform().setParent(nullptr, true);
    std::vector<Object*> tree;
    collectTree(root, tree);
    std::unordered_set<Object*> moving(tree.begin(), tree.end());
    for (auto& o : objects_) {
        // Walking objects_ instead of the tree keeps the moved objects in their relative order.
        if (!moving.count(o.get())) continue;
        o->scene_ = &other;
        // Start entries left in the old scene are dropped by runStarts because the scene no longer
        // matches, so unstarted components are queued again in the new one.
        for (auto& c : o->components_)
            if (!c->started_) other.pendingStart_.push_back(c->id());
        other.objects_.push_back(std::move(o));
    }
    // The moves left null pointers, which the other loops over objects_ would dereference.
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return !o; });
}

void Scene::start() {
    // Set before the refresh, which treats roots as inactive while the scene is not running.
    running_ = true;
    // A snapshot, since hooks run by the refresh may add objects to objects_.
    std::vector<Object*> rs = roots();
    for (Object* r : rs) r->refreshActiveInHierarchy();
}

void Scene::componentBecameActive(Component& c) {
    // Awake runs once, even for a disabled component, as soon as its object is live.
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    // Checked after Awake, which may have deactivated the object, disabled the component or
    // already led to its OnEnable.
    if (!c.object_->activeInHierarchy() || !c.enabled_ || c.enabledCalled_) return;
    c.enabledCalled_ = true;
    c.OnEnable();
    // Queued by id because the component may be destroyed before runStarts.
    if (!c.started_) pendingStart_.push_back(c.id());
}

void Scene::componentBecameInactive(Component& c, bool objectDeactivated) {
    if (c.enabledCalled_) {
        // Cleared before the call, so a hook that deactivates its own object does not get
        // OnDisable twice.
        c.enabledCalled_ = false;
        c.OnDisable();
    }
    // Disabling just the component leaves its scheduled work alone; deactivating the object stops
    // it.
    if (objectDeactivated) Engine::current().scheduler().stopAll(&c);
}

void Scene::runStarts() {
    // Repeats until no Start has queued more, so components made live by a Start are started in
    // the same call.
    while (!pendingStart_.empty()) {
        std::vector<uint64_t> ids;
        ids.swap(pendingStart_);
        for (uint64_t id : ids) {
            Component* c = findLiveComponent(id);
            // Entries can be stale or double, as when a component is disabled and enabled again
            // before starting. One skipped for being inactive is queued again by its next
            // OnEnable.
            if (!c || c->started_ || c->scene() != this || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// The passes index into the lists, since hooks may add objects and components.
template <class F> static void forEachLive(std::vector<std::unique_ptr<Object>>& objects, F&& f) {
    for (size_t i = 0; i < objects.size(); ++i) {
        Object* o = objects[i].get();
        if (!o->activeInHierarchy()) continue;
        for (size_t j = 0; j < o->components().size(); ++j) {
            Component* c = o->components()[j].get();
            // The object is checked again for each component, since an earlier hook may have
            // deactivated it. Components added during the pass have not started and are skipped.
            if (c->enabled() && c->started() && o->activeInHierarchy()) f(*c);
        }
    }
}

void Scene::runFixedUpdate() { forEachLive(objects_, [](Component& c) { c.FixedUpdate(); }); }
void Scene::runUpdate() { forEachLive(objects_, [](Component& c) { c.Update(); }); }
void Scene::runLateUpdate() { forEachLive(objects_, [](Component& c) { c.LateUpdate(); }); }
void Scene::runGUI() { forEachLive(objects_, [](Component& c) { c.OnGUI(); }); }
void Scene::broadcastApplicationPause(bool paused) {
    forEachLive(objects_, [paused](Component& c) { c.OnApplicationPause(paused); });
}
void Scene::broadcastApplicationQuit() { forEachLive(objects_, [](Component& c) { c.OnApplicationQuit(); }); }

void Scene::unload() {
    // Marking a parent marks its tree, so a child met after it is not queued again.
    for (auto& o : objects_)
        if (!o->destroyPending_) markForDestroy(*o);
    flushDestroys();
    // Cleared after the last hooks, which still see a running scene; it also keeps the destructor
    // from unloading again.
    running_ = false;
}

}  // namespace zn
