/*
 * Builds live objects from scene and template JSON. Text becomes a Value tree, and a Builder walks
 * it to create objects, components and fields, queuing references by id as it goes. Once the whole
 * tree exists, resolve() fills in the references and runs the settings checks, and then
 * checkRequired looks for required fields still empty; that order matters, as each step relies on
 * the one before. Templates are parsed once into a cache shared by scene loading and
 * instantiate(), which builds a copy out of sight before placing and activating it.
 */
#include "engine/data/SceneLoader.h"

#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace zn {
namespace {

// Depth counts templates inside templates; plain children keep their parent's depth. From a scene
// file, instances at depths 0 to 15 build and one at depth 16 fails, which ends the recursion of a
// template that contains itself.
constexpr int kMaxTemplateDepth = 16;

// A std::map keeps its elements in place when others are inserted. loadPrefab hands out references
// into it, and a build holds one while nested templates are being added.
std::map<std::string, Value>& prefabCache() {
    static std::map<std::string, Value> c;
    return c;
}

// Without an engine, content is read from the source tree.
std::string contentDir() {
    return Engine::exists() ? Engine::current().config().contentDir : std::string(ZN_SOURCE_DIR "/content");
}

std::string prefabPath(const std::string& name) { return contentDir() + "/templates/" + name + ".json"; }

// Template names are plain names or sub/folder names: never a way out of templates/.
bool safeTemplateName(const std::string& name) {
    // For example \"doors/left\" passes, while \"../left\" and \"/left\" do not. A dot fails in
    // the loop too, so a name cannot carry its extension.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
    for (char ch : name)
        if (!(std::isalnum((unsigned char)ch) || ch == '_' || ch == '-' || ch == '/')) return false;
    return true;
}

// The returned reference lasts until clearPrefabCache(). A failed load caches nothing, so the next
// call reads the file again.
const Value& loadPrefab(const std::string& name) {
    auto it = prefabCache().find(name);
    if (it != prefabCache().end()) return it->second;
    if (!safeTemplateName(name)) throw LoadError("bad template name \"" + name + "\"");
    try {
        Value v = jsonToValue(parseJson(readTextFile(prefabPath(name))));
        if (!v.isMap()) throw LoadError("template " + name + " is not a JSON object");
        return prefabCache().emplace(name, std::move(v)).first->second;
    } catch (const std::runtime_error& e) {
        throw LoadError(prefabPath(name) + ": " + e.what());
    }
}

// Whether a template's root starts active ("active": false in the file keeps copies off).
bool loadPrefabActive(const Prefab& prefab) {
    try {
        const Value* a = loadPrefab(prefab.name).find("active");
        return !a || !a->isBool() || a->asBool();
    } catch (const LoadError&) {
        // The error is not lost: the build that follows loads the same template again and logs the
        // failure.
        return true;
    }
}

const std::unordered_set<std::string> kObjectKeys = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                                     "scale", "components", "children", "comment"};
const std::unordered_set<std::string> kInstanceKeys = {"template", "id", "name", "tag", "layer", "active",
                                                       "position", "rotation", "scale", "override",
                                                       "childOverrides", "components", "children", "comment"};

// Builds one file's objects into a scene and collects what can be settled only at the end. Call
// build() for each root object, then resolve(), then missingRequired(). Errors leave as LoadError
// through fail(), which takes the place of the error from object_ and field_, so code that moves
// to another object or field has to keep those two current.
class Builder : public ReadContext {
public:
    Builder(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

    // `scope` is the id prefix of the enclosing template instances, empty at file level and
    // otherwise ending in a dot. A template's root also comes through here, so a template file may
    // itself be an instance of another template.
    Object* build(const Value& obj, Transform* parent, const std::string& scope, int depth) {
        if (!obj.isMap()) fail("an object entry must be a JSON object");
        if (obj.find("template")) return buildInstance(obj, parent, scope, depth);
        checkKeys(obj, kObjectKeys);
        const std::string id = textOr(obj, "id", textOr(obj, "name", ""));
        auto fresh = std::make_unique<Object>(textOr(obj, "name", id.empty() ? "Object" : id));
        // Stays off while it is adopted and parented; applyCommon sets the real state once the
        // transform is in place.
        fresh->SetActive(false);
        Object* o = scene_.adopt(std::move(fresh));
        if (parent) o->transform().setParent(parent, false);
        const std::string saveObject = object_;
        // In scope \"door1.\" an object with id \"hinge\" is labelled \"door1.hinge\". Children
        // overwrite the label, hence the save and restore around them.
        object_ = scope + (id.empty() ? o->name : id);
        registerId(scope, id, o, obj.find("id") != nullptr);
        applyCommon(obj, *o);
        if (const Value* comps = obj.find("components")) addComponents(*comps, *o);
        if (const Value* kids = obj.find("children")) {
            if (!kids->isList()) fail("\"children\" must be a list");
            for (auto& k : kids->asList()) build(k, &o->transform(), scope, depth);
        }
        object_ = saveObject;
        return o;
    }

    // Runs after the last build(), so a reference may point to an object that comes later in the
    // file. Each entry restores the labels it was queued with, so that an error names the field
    // that holds the reference, not the last one read.
    void resolve() {
        for (auto& p : pending_) {
            object_ = p.object;
            field_ = p.field;
            Object* target = lookup(p.scope, p.id);
            if (!target) fail("dangling reference \"" + p.id + "\"");
            try {
                p.assign(target);
            } catch (const FieldError& e) {
                fail(e.what());
            }
        }
        pending_.clear();
        // Settings rules see the finished objects, template overrides and references included.
        for (const auto& [label, comp] : built_) {
            if (!comp->type()) continue;
            object_ = label;
            for (const CheckInfo& c : comp->type()->checks) {
                field_ = comp->type()->name + "." + c.field;
                const std::string why = c.problem(*comp);
                if (!why.empty()) fail(why);
            }
        }
        field_.clear();
    }

    // Every required field that the components built here leave empty, one line each.
    std::vector<std::string> missingRequired() const {
        // Meaningful only after resolve(): until then a reference that is given in the file still
        // sits in pending_ and its field looks empty.
        std::vector<std::string> out;
        for (const auto& [label, comp] : built_) {
            const TypeInfo* t = comp->type();
            if (!t) continue;
            for (const FieldInfo& f : t->fields)
                if (f.missing(*comp))
                    out.push_back(file_ + ": object \"" + label + "\": field \"" + t->name + "." + f.name +
                                  "\": required reference left empty (" + f.requiredWhy + ")");
        }
        return out;
    }

    // ReadContext
    void objectRef(const std::string& id, std::function<void(Object*)> assign) override {
        // Nothing is looked up yet. The current scope is stored because scope_ will have changed
        // by the time resolve() searches from it.
        pending_.push_back({scope_, id, object_, field_, reading_, std::move(assign)});
    }
    bool prefabExists(const std::string& name) override { return zn::prefabExists(name); }

private:
    struct Pending {
        std::string scope, id, object, field;
        Component* comp = nullptr;  // the component whose field holds the reference
        std::function<void(Object*)> assign;
    };

    // Builds a message such as: level.json: object \"door1.hinge\": field \"Motor.target\":
    // dangling reference \"x\". The object and field parts are left out while their labels are
    // empty.
    [[noreturn]] void fail(const std::string& why) const {
        std::string msg = file_;
        if (!object_.empty()) msg += ": object \"" + object_ + "\"";
        if (!field_.empty()) msg += ": field \"" + field_ + "\"";
        throw LoadError(msg + ": " + why);
    }

    // A value that is not text counts as absent here and gives the fallback, without an error.
    static std::string textOr(const Value& obj, const char* key, const std::string& fallback) {
        const Value* v = obj.find(key);
        return v && v->isString() ? v->asString() : fallback;
    }

    // Unknown keys are errors so that a misspelt one is reported instead of silently having no
    // effect.
    void checkKeys(const Value& obj, const std::unordered_set<std::string>& allowed) const {
        for (auto& [k, v] : obj.asMap())
            if (!allowed.count(k)) fail("unknown key \"" + k + "\"");
    }

    // A written id must find its key free, or the load fails. An id derived from a name takes the
    // key if it is free and otherwise leaves the earlier owner, so repeated names are allowed.
    void registerId(const std::string& scope, const std::string& id, Object* o, bool explicitId) {
        if (!id.empty()) {
            const std::string key = scope + id;
            if (explicitId) {
                if (ids_.count(key)) fail("duplicate id \"" + key + "\"");
                ids_[key] = o;
            } else if (!ids_.count(key)) {
                ids_[key] = o;
            }
        }
        auto [it, inserted] = names_.emplace(o->name, o);
        if (!inserted) it->second = nullptr;  // the name is no longer unique
    }

    Object* lookup(const std::string& scope, const std::string& id) const {
        // Innermost template scope first, then outwards to the file.
        std::string s = scope;
        // From scope \"a.b.\" the id \"x\" is tried as \"a.b.x\", \"a.x\" and then \"x\". Starting
        // the search at size() - 2 steps over the scope's trailing dot. Since keys hold the full
        // prefix, \"door1.hinge\" written at file level reaches inside the instance door1.
        for (;;) {
            if (auto it = ids_.find(s + id); it != ids_.end()) return it->second;
            if (s.empty()) break;
            const size_t dot = s.find_last_of('.', s.size() - 2);
            s = dot == std::string::npos ? std::string() : s.substr(0, dot + 1);
        }
        // Object names are the last resort and ignore scope. A name registered more than once is
        // stored as null, so it is reported as dangling rather than resolved to an arbitrary
        // object.
        auto it = names_.find(id);
        return it != names_.end() ? it->second : nullptr;
    }

    void applyCommon(const Value& obj, Object& o) {
        if (const Value* v = obj.find("tag")) {
            if (!v->isString()) fail("\"tag\" must be text");
            o.tag = v->asString();
        }
        if (const Value* v = obj.find("layer")) {
            if (v->isString()) {
                const int l = layerFromName(v->asString());
                if (l < 0) fail("unknown layer \"" + v->asString() + "\"");
                o.layer = l;
            } else if (v->isInt() && v->asInt() >= 0 && v->asInt() < 32) {
                o.layer = int(v->asInt());
            } else {
                fail("\"layer\" must be a layer name or 0..31");
            }
        }
        try {
            if (const Value* v = obj.find("position")) o.transform().localPosition = detail::readVec(*v, 3);
            if (const Value* v = obj.find("rotation")) o.transform().localRotation = detail::readRotation(*v);
            if (const Value* v = obj.find("scale"))
                o.transform().localScale = v->isNumber() ? Vec3(detail::readFloat(*v)) : detail::readVec(*v, 3);
        } catch (const FieldError& e) {
            fail(e.what());
        }
        if (const Value* v = obj.find("active")) {
            if (!v->isBool()) fail("\"active\" must be true or false");
            o.SetActive(v->asBool());
        } else {
            // Needed because build() created the object switched off. For an instance this also
            // overwrites the template's state, which buildInstance puts back.
            o.SetActive(true);
        }
    }

    void addComponents(const Value& comps, Object& o) {
        if (!comps.isList()) fail("\"components\" must be a list");
        for (auto& c : comps.asList()) {
            if (!c.isMap()) fail("a component entry must be a JSON object");
            const Value* type = c.find("type");
            if (!type || !type->isString()) fail("a component needs a \"type\"");
            auto comp = TypeRegistry::get().create(type->asString());
            if (!comp) fail("unknown component type \"" + type->asString() + "\"");
            Component* raw = o.attach(std::move(comp));
            // Recorded even if the entry sets no fields, so that the settings checks and the
            // required-field check still cover the component.
            built_.emplace_back(object_, raw);
            setFields(*raw, c);
        }
    }

    void setFields(Component& comp, const Value& fields) {
        const TypeInfo& t = *comp.type();
        for (auto& [k, v] : fields.asMap()) {
            // \"type\" was used to create the component and \"comment\" is for people. \"enabled\"
            // is handled below without a field lookup, so it works for a type that declares no
            // such field.
            if (k == "type" || k == "comment") continue;
            field_ = t.name + "." + k;
            if (k == "enabled") {
                if (!v.isBool()) fail("\"enabled\" must be true or false");
                comp.setEnabled(v.asBool());
                continue;
            }
            const FieldInfo* f = t.field(k);
            if (!f) fail("unknown field");
            // An override reads the field again: the template's references into its old
            // value (list slots that may be freed now) are dropped before the new ones come.
            std::erase_if(pending_, [&](const Pending& p) { return p.comp == &comp && p.field == field_; });
            // Lets objectRef() tag references with this component while the field is read. The
            // erase above matches on that tag and the field label, so both must be set before
            // read().
            reading_ = &comp;
            try {
                f->read(comp, v, *this);
            } catch (const FieldError& e) {
                fail(e.what());
            }
            reading_ = nullptr;
        }
        field_.clear();
    }

    // Builds the template's own tree first, then layers the instance on top: name, common
    // settings, overrides, child overrides, and last its added components and children. Later
    // steps win over what the template set.
    Object* buildInstance(const Value& inst, Transform* parent, const std::string& scope, int depth) {
        checkKeys(inst, kInstanceKeys);
        if (depth >= kMaxTemplateDepth) fail("templates nested too deep (a template that holds itself?)");
        const Value* name = inst.find("template");
        if (!name->isString()) fail("\"template\" must be a template name");
        const Value* prefab = nullptr;
        try {
            prefab = &loadPrefab(name->asString());
        } catch (const LoadError& e) {
            fail(e.what());
        }
        // The id also prefixes everything inside the instance. Two unnamed instances of \"Door\"
        // in one scope share the prefix \"Door.\", so an explicit id \"hinge\" in that template
        // would collide as \"Door.hinge\"; give each its own id or name.
        const std::string id = textOr(inst, "id", textOr(inst, "name", name->asString()));
        const std::string saveScope = scope_;
        scope_ = scope + id + ".";
        Object* o = build(*prefab, parent, scope_, depth + 1);
        // Back to the outer scope before overrides are read: a reference written in an override is
        // looked up from where the instance is placed, not from inside the template.
        scope_ = saveScope;
        const std::string saveObject = object_;
        object_ = scope + id;
        if (const Value* n = inst.find("name")) {
            if (!n->isString()) fail("\"name\" must be text");
            o->name = n->asString();
        }
        registerId(scope, id, o, inst.find("id") != nullptr);
        // Saved because applyCommon switches the object on when the instance does not mention
        // \"active\"; an instance of a template that starts off must stay off.
        const bool templateActive = o->activeSelf();
        applyCommon(inst, *o);
        if (!inst.find("active")) o->SetActive(templateActive);
        if (const Value* ov = inst.find("override")) applyOverrides(*o, *ov);
        if (const Value* co = inst.find("childOverrides")) {
            if (!co->isMap()) fail("\"childOverrides\" must map child paths to overrides");
            for (auto& [path, ov] : co->asMap()) {
                // Searched before the instance's own children are added below, so a path names a
                // child that came from the template.
                Object* child = o->find(path);
                if (!child) fail("no child \"" + path + "\" in template " + name->asString());
                applyOverrides(*child, ov);
            }
        }
        if (const Value* comps = inst.find("components")) addComponents(*comps, *o);
        if (const Value* kids = inst.find("children")) {
            if (!kids->isList()) fail("\"children\" must be a list");
            // Built with the outer `scope`, so ids of children added here belong to the file that
            // places the instance and carry no instance prefix.
            for (auto& k : kids->asList()) build(k, &o->transform(), scope, depth);
        }
        object_ = saveObject;
        return o;
    }

    // Works on components that already exist and goes through setFields, so fields that are not
    // listed keep the template's values and an override cannot add a component.
    void applyOverrides(Object& o, const Value& ov) {
        if (!ov.isMap()) fail("an override maps component types to fields");
        for (auto& [type, fields] : ov.asMap()) {
            Component* c = o.getComponent(type);
            if (!c) fail("override of " + type + ", which " + o.name + " does not have");
            if (!fields.isMap()) fail("override of " + type + " must be an object of fields");
            setFields(*c, fields);
        }
    }

    Scene& scene_;
    std::string file_;
    std::string scope_, object_, field_;
    std::vector<Pending> pending_;
    Component* reading_ = nullptr;  // the component whose field is being read
    std::vector<std::pair<std::string, Component*>> built_;  // object label, component
    // Keyed by scope plus id, for example \"door1.hinge\".
    std::unordered_map<std::string, Object*> ids_;
    std::unordered_map<std::string, Object*> names_;
};

// One setting for all loads, shared by scenes and instantiate().
MissingRequired gMissingRequiredPolicy = MissingRequired::Fail;

std::string joinLines(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += (all.empty() ? "" : "\n") + l;
    return all;
}

// Fails with every missing required reference, or warns once per field and returns them.
// A partial scene (a test stand-in for part of a level) only lists them.
std::vector<std::string> checkRequired(const Builder& b, bool partial = false) {
    // A partial scene returns before the policy is looked at, so it neither fails nor warns.
    std::vector<std::string> missing = b.missingRequired();
    if (missing.empty() || partial) return missing;
    if (gMissingRequiredPolicy == MissingRequired::Fail) throw LoadError(joinLines(missing));
    for (const std::string& m : missing) logWarn(m);
    return missing;
}

}  // namespace

void setMissingRequiredPolicy(MissingRequired policy) { gMissingRequiredPolicy = policy; }
MissingRequired missingRequiredPolicy() { return gMissingRequiredPolicy; }

// Throws LoadError on bad content. The scene belongs to a local unique_ptr until the return, so a
// failure at any step destroys the half-built scene instead of handing it out.
std::unique_ptr<Scene> loadSceneText(const std::string& text, int buildIndex, const std::string& fileLabel) {
    Value root;
    try {
        root = jsonToValue(parseJson(text));
    } catch (const std::runtime_error& e) {
        throw LoadError(fileLabel + ": " + e.what());
    }
    if (!root.isMap()) throw LoadError(fileLabel + ": a scene file is a JSON object");
    const Value* name = root.find("name");
    const Value* objects = root.find("objects");
    if (!objects || !objects->isList()) throw LoadError(fileLabel + ": a scene needs an \"objects\" list");
    const Value* partial = root.find("partial");
    if (partial && (!partial->isString() || partial->asString().empty()))
        throw LoadError(fileLabel + ": \"partial\" says in words what the scene stands in for");
    auto scene = std::make_unique<Scene>(name && name->isString() ? name->asString() : fileLabel, buildIndex);
    if (partial) scene->setPartial(partial->asString());
    Builder b(*scene, fileLabel);
    // All roots go through one Builder, so objects can refer to each other across the whole file.
    for (auto& o : objects->asList()) b.build(o, nullptr, "", 0);
    b.resolve();
    scene->setMissingReferences(checkRequired(b, partial != nullptr));
    return scene;
}

std::unique_ptr<Scene> loadSceneFile(const std::string& path, int buildIndex) {
    std::string text;
    try {
        text = readTextFile(path);
    } catch (const std::runtime_error& e) {
        // The message from readTextFile already names the path.
        throw LoadError(e.what());
    }
    return loadSceneText(text, buildIndex, path);
}

// The scene manager loads build-list scenes through this file's reader, and values set from
// code check template names against the templates folder.
[[maybe_unused]] static const bool zn_loader_installed =
    (SceneManager::installLoader(&loadSceneFile), installTemplateCheck(&prefabExists), true);

// A cached template exists even if its file has gone since. Otherwise this asks only whether the
// file can be read; bad JSON in it shows up when the template is loaded.
bool prefabExists(const std::string& name) {
    if (prefabCache().count(name)) return true;
    return safeTemplateName(name) && fileReadable(prefabPath(name));
}

// Ends the references loadPrefab returned, so it must not run during a build. The next use of each
// template reads its file again.
void clearPrefabCache() { prefabCache().clear(); }

namespace {
// Builds a template under `parent`, inactive; nullptr (logged) when it fails to build.
Object* buildPrefabInactive(Scene& scene, const Prefab& prefab, Transform* parent) {
    // An inactive parent to build under: objects in the template switch themselves on as they are
    // built, and this keeps the unfinished tree from going live. It also gives a failed build a
    // single object to destroy.
    Object* staging = scene.createObject("__instantiate");
    staging->SetActive(false);
    Object* root = nullptr;
    try {
        Builder b(scene, prefabPath(prefab.name));
        root = b.build(loadPrefab(prefab.name), &staging->transform(), "", 0);
        b.resolve();
        checkRequired(b);
    } catch (const LoadError& e) {
        logError("instantiate failed: ", e.what());
        scene.destroy(staging);
        return nullptr;
    }
    // Must come before the move: the root may be switched on by its own flag, and leaving the
    // inactive parent would then make it live before it is placed.
    root->SetActive(false);
    root->transform().setParent(parent, false);
    scene.destroy(staging);
    return root;
}
}  // namespace

namespace {
// A copy of the template in the active scene, placed by `place` before it goes live.
Object* instantiateWith(const Prefab& prefab, Transform* parent, const std::function<void(Object&)>& place) {
    Scene* scene = activeScene();
    if (!scene || !prefab) {
        logError("instantiate: ", prefab ? "no active scene" : "empty template");
        return nullptr;
    }
    // Taken from the template file, because the built root comes back switched off whatever the
    // file says.
    const bool active = loadPrefabActive(prefab);
    Object* root = buildPrefabInactive(*scene, prefab, parent);
    if (!root) return nullptr;
    // Runs after parenting and before activation, so the copy is already in position when it goes
    // live.
    if (place) place(*root);
    root->SetActive(active);
    return root;
}
}  // namespace

// The given position and rotation replace those in the template; the overload without them passes
// an empty function and keeps the template's own.
Object* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
    return instantiateWith(prefab, parent, [&](Object& root) {
        root.transform().setPosition(position);
        root.transform().setRotation(rotation);
    });
}

Object* instantiate(const Prefab& prefab, Transform* parent) { return instantiateWith(prefab, parent, {}); }

}  // namespace zn
