#pragma once
// The engine's physics: after each round of FixedUpdate it takes up transforms moved by
// code, steps the world once, writes the moved bodies back to their transforms and
// delivers the contacts that the step produced.
//
// Colliders and rigid bodies register when enabled and leave when disabled or destroyed.
// Leaving ends their trigger pairs without exit calls on either side: an object switched
// off inside a volume neither gets nor causes OnTriggerExit.
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/PhysicsWorld.h"

namespace zn {

class Collider;
class Rigidbody;
class Engine;
class Object;

class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    const char* systemName() const override { return "Physics"; }
    void fixedStep(float dt) override;
    void sceneLoaded(Scene& scene) override;

    // The running engine's physics system; nullptr (and one log line) when it has none.
    static PhysicsSystem* get();

    PhysicsWorld& world() { return *world_; }
    // Builds bodies for colliders and rigid bodies registered since the last step.
    void flush();
    Collider* colliderOf(BodyId body, int part) const;

    // Every registered collider (for the navigation bake and tools).
    const std::vector<Collider*>& colliders() const { return colliders_; }

    // --- registration, called by the components ---
    void addCollider(Collider* c);
    void removeCollider(Collider* c);
    void addRigidbody(Rigidbody* rb);
    void removeRigidbody(Rigidbody* rb);

    // Timing of the last step, for benchmarks and the developer overlay.
    struct StepTimes {
        double syncIn = 0, simulate = 0, syncOut = 0, deliver = 0;
    };
    const StepTimes& lastStepTimes() const { return times_; }

private:
    void attach(Collider* c);
    void detach(Collider* c);
    void buildRigidbody(Rigidbody* rb);
    // syncIn's steps, in order.
    void syncIn();
    void requeueReparentedColliders();
    void applyBodySettings(Rigidbody& rb);   // kinematic, mass, gravity, drag set by code
    bool partsOutdated(const Rigidbody& rb) const;  // a part's size or place changed
    void followMovedBody(Rigidbody& rb);
    bool ownBodyOutdated(const Collider& c) const;  // the volume flag or the shape changed
    void rebuildOwnBody(Collider& c);
    void followMovedCollider(Collider& c);
    void syncOut();
    void deliver();
    std::vector<BodyPart> partsOf(Rigidbody* rb) const;

    std::unique_ptr<PhysicsWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> rigidbodies_;
    std::vector<Collider*> pending_;       // registered, not yet built
    std::vector<Rigidbody*> dirty_;        // parts changed, rebuild
    std::vector<Collider*> carried_;       // volumes with their own body, carried by a rigid body
    bool orderDirty_ = false;              // rigidbodies_ needs sorting parent-first
    bool worldUsed_ = false;               // bodies were built since the world was made
    StepTimes times_;
    std::vector<TriggerEvent> deliveredTriggers_;
    std::vector<ContactBegin> deliveredContacts_;
};

}  // namespace zn
