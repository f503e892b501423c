#pragma once
// Behaviour attached to an object. A component overrides only the hooks it needs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/core/Value.h"

namespace zn {

class Object;
class Transform;
class Scene;
class Collider;
struct Collision;
struct TypeInfo;

class Component {
public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    Transform& transform() const;
    Scene* scene() const;
    const TypeInfo* type() const { return type_; }
    const std::string& typeName() const;
    uint64_t id() const { return id_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and its object active in the hierarchy: the component takes part in frames.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Lifecycle hooks, in the order the engine calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contacts after a physics step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    // Application events.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    // The UI repaint, once per rendered frame after the 3D view.
    virtual void OnGUI() {}

    // Timed sequences owned by this component.
    SequenceHandle startSequence(Sequence seq, const std::string& name = {});
    // Starts the sequence operation registered under `name` (see Type::op).
    SequenceHandle startSequence(const std::string& name, const ValueList& args = {});
    void stopSequence(SequenceHandle handle);
    void stopSequence(const std::string& name);
    void stopAllSequences();
    bool isSequenceRunning(SequenceHandle handle) const;
    // Calls the named operation after `seconds` of game time. Never cancelled; skipped
    // only when the component no longer exists.
    void invoke(const std::string& operation, float seconds);

    // Registered fields and operations by name: what scene files, action lists, scripts and
    // the game's by-name helpers all go through. One rule for every miss: a field or
    // operation the type lacks, or a value or argument that does not fit, is one warning in
    // the log and a null or false result. Code that treats a field as optional asks
    // hasField/hasOp first and logs nothing.
    bool hasField(const std::string& field) const;
    bool hasOp(const std::string& operation) const;
    Value get(const std::string& field) const;
    // An object or component field takes an Object* or the name or path of a scene object;
    // a template field a template that exists. With `why`, a refusal's reason goes there
    // instead of the log (scripts report it themselves).
    bool set(const std::string& field, const Value& value, std::string* why = nullptr);
    bool call(const std::string& operation, const ValueList& args = {}, Value* result = nullptr);

private:
    std::string describe() const;  // "Object.Type" for log lines
    friend class Object;
    friend class Scene;
    friend class TypeRegistry;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t id_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still owed
};

// Looks up a component that may have been destroyed since; nullptr once it is gone.
Component* findLiveComponent(uint64_t id);

}  // namespace zn
