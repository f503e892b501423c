/*
 * Connects a component to its object, its scene and the engine's scheduler, and gives access to
 * its fields and operations by name. Named access goes through type_, the registered description
 * of the component's type, and a component without one has no fields or operations. A table from
 * id to live component is kept by the constructor and destructor, so an id held elsewhere can be
 * checked after the component is gone.
 */
#include "engine/core/Component.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace zn {
namespace {
std::unordered_map<uint64_t, Component*>& liveComponents() {
    static std::unordered_map<uint64_t, Component*> m;
    return m;
}
// Ids count up from 1 and are not handed out again, so an old id cannot find a newer component at
// the same address.
uint64_t nextComponentId = 1;
}  // namespace

Component* findLiveComponent(uint64_t id) {
    auto it = liveComponents().find(id);
    return it == liveComponents().end() ? nullptr : it->second;
}

Component::Component() : id_(nextComponentId++) { liveComponents()[id_] = this; }

// Sequences are stopped here because the scheduler knows their owner by pointer. The engine may
// already be gone when a component dies, hence the check.
Component::~Component() {
    liveComponents().erase(id_);
    if (Engine::exists()) Engine::current().scheduler().stopAll(this);
}

// Needs an attached object, unlike scene(), which returns null without one.
Transform& Component::transform() const { return object_->transform(); }
Scene* Component::scene() const { return object_ ? object_->scene() : nullptr; }

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

// The flag changes even on an inactive or unattached object, but the scene is told only when the
// change alters whether the component takes part in frames.
void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!object_ || !object_->activeInHierarchy() || !object_->scene()) return;
    if (on) object_->scene()->componentBecameActive(*this);
    else object_->scene()->componentBecameInactive(*this, false);
}

SequenceHandle Component::startSequence(Sequence seq, const std::string& name) {
    if (!object_ || !object_->activeInHierarchy()) {
        // A sequence cannot start on an inactive object; it would never be stopped.
        logWarn("sequence ", name.empty() ? "(unnamed)" : name, " not started: ", object_ ? object_->name : "?",
                " is inactive");
        return {};
    }
    return Engine::current().scheduler().start(this, name, std::move(seq));
}

// The operation itself starts the sequence and returns its handle as an integer, which is unpacked
// here. An ordinary operation is refused before it runs, so asking for one has no side effects.
SequenceHandle Component::startSequence(const std::string& name, const ValueList& args) {
    const OpInfo* op = type_ ? type_->op(name) : nullptr;
    if (!op || !op->sequence) {
        logError("no sequence named ", name, " on ", typeName());
        return {};
    }
    Value r;
    if (!call(name, args, &r) || !r.isInt()) return {};
    return SequenceHandle{uint32_t(r.asInt())};
}

void Component::stopSequence(SequenceHandle h) { Engine::current().scheduler().stop(h); }
void Component::stopSequence(const std::string& name) { Engine::current().scheduler().stopByName(this, name); }
void Component::stopAllSequences() { Engine::current().scheduler().stopAll(this); }
bool Component::isSequenceRunning(SequenceHandle h) const { return Engine::current().scheduler().isRunning(h); }

void Component::invoke(const std::string& operation, float seconds) {
    Engine::current().scheduler().invoke(this, operation, seconds);
}

std::string Component::describe() const {
    return object_ ? object_->name + "." + typeName() : typeName();
}

bool Component::hasField(const std::string& field) const { return type_ && type_->field(field); }

bool Component::hasOp(const std::string& operation) const { return type_ && type_->op(operation); }

Value Component::get(const std::string& field) const {
    const FieldInfo* f = type_ ? type_->field(field) : nullptr;
    if (!f) {
        logWarn(describe(), ": no field ", field);
        return {};
    }
    // Named from the value's side: write produces a Value from the component, and read below
    // stores one into it.
    return f->write(*this);
}

bool Component::set(const std::string& field, const Value& value, std::string* why) {
    const FieldInfo* f = type_ ? type_->field(field) : nullptr;
    std::string reason;
    if (!f) {
        reason = typeName() + " has no field " + field;
    } else {
        try {
            f->read(*this, value, immediateValues());
            return true;
        } catch (const std::exception& e) {
            reason = e.what();
        }
    }
    if (why) *why = reason;
    else logWarn(describe(), ".", field, ": ", reason);
    return false;
}

bool Component::call(const std::string& operation, const ValueList& args, Value* result) {
    const OpInfo* op = type_ ? type_->op(operation) : nullptr;
    if (!op) {
        logWarn(describe(), ": no operation ", operation);
        return false;
    }
    try {
        // The result is held locally first, so the caller's value stays untouched when the
        // operation throws.
        Value r = op->call(*this, args);
        if (result) *result = std::move(r);
        return true;
    } catch (const FieldError& e) {
        logWarn(describe(), ".", operation, ": ", e.what());
        return false;
    }
}

}  // namespace zn
