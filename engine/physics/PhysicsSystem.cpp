#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace zn {

namespace {

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

bool samePose(const Vec3& p, const Quat& r, const Vec3& lp, const Quat& lr) {
    return p == lp && r == lr;
}

// The nearest registered rigid body on the object or above it.
Rigidbody* findRigidbody(Object& o) {
    for (Object* p = &o; p; p = p->parent())
        for (auto& c : p->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

int depthOf(const Object& o) {
    int d = 0;
    for (const Object* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

// Everything that decides a collider's built shape; a change means a rebuild.
ShapeKey shapeKey(const Collider& c, const Shape& s, const Vec3& relPos, const Quat& relRot) {
    ShapeKey k;
    k.values = {float(s.type), s.center.x, s.center.y, s.center.z, s.rotation.w, s.rotation.x, s.rotation.y, s.rotation.z,
                s.halfExtents.x, s.halfExtents.y, s.halfExtents.z, s.radius, s.height, float(s.direction),
                s.meshScale.x, s.meshScale.y, s.meshScale.z, float(c.isTrigger), c.friction, c.bounciness,
                relPos.x, relPos.y, relPos.z, relRot.w, relRot.x, relRot.y, relRot.z};
    k.mesh = s.mesh.get();
    return k;
}

// A collider's shape placed in its rigid body's space.
Shape partShape(const Collider& c, const Rigidbody& rb, Vec3* relPos, Quat* relRot) {
    Shape s = c.scaledShape();
    const Transform& bt = rb.transform();
    const Transform& ct = c.transform();
    if (&bt == &ct) {
        *relPos = Vec3(0);
        *relRot = Quat(1, 0, 0, 0);
        return s;
    }
    const Quat inv = glm::inverse(bt.rotation());
    *relPos = inv * (ct.position() - bt.position());
    *relRot = glm::normalize(inv * ct.rotation());
    s.center = *relPos + *relRot * s.center;
    s.rotation = *relRot * s.rotation;
    return s;
}

// The lists of work to do hold each item once.
template <class T> void addUnlessListed(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class F> void forEachReceiver(Collider& c, F&& f) {
    // The collider's object, and its rigid body's object when that is another one.
    Object& own = c.object();
    f(own);
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->object() != &own) f(rb->object());
}

// Contact messages go to every component of a live object, enabled or not, so a
// disabled behaviour can still switch itself on from a contact.
template <class F> void callComponents(Object& o, F&& f) {
    if (!o.activeInHierarchy()) return;
    // By id, since a callback may remove components; an object's few fit on the stack.
    constexpr size_t kOnStack = 8;
    const size_t n = o.components().size();
    uint64_t onStack[kOnStack];
    std::vector<uint64_t> onHeap(n > kOnStack ? n : 0);
    uint64_t* ids = n > kOnStack ? onHeap.data() : onStack;
    for (size_t i = 0; i < n; ++i) ids[i] = o.components()[i]->id();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = findLiveComponent(ids[i])) f(*c);
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Components may outlive the system at shutdown: they must not call back.
    for (Collider* c : colliders_) {
        c->registered_ = false;
        c->ownBody_ = kNoBody;
        c->attached_ = nullptr;
    }
    for (Rigidbody* rb : rigidbodies_) {
        rb->registered_ = false;
        rb->body_ = kNoBody;
        rb->parts_.clear();
    }
}

PhysicsSystem* PhysicsSystem::get() {
    if (!Engine::exists()) return nullptr;
    PhysicsSystem* s = Engine::current().system<PhysicsSystem>();
    static bool warned = false;
    if (!s && !warned) {
        warned = true;
        logWarn("physics: this engine has no physics system; colliders and rigid bodies do nothing");
    }
    return s;
}

void PhysicsSystem::sceneLoaded(Scene&) { flush(); }

// --- registration ---------------------------------------------------------------------

void PhysicsSystem::addCollider(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    colliders_.push_back(c);
    pending_.push_back(c);
}

void PhysicsSystem::removeCollider(Collider* c) {
    if (!c->registered_) return;
    detach(c);
    c->registered_ = false;
    std::erase(colliders_, c);
    std::erase(pending_, c);
}

void PhysicsSystem::addRigidbody(Rigidbody* rb) {
    if (rb->registered_) return;
    rb->registered_ = true;
    rigidbodies_.push_back(rb);
    orderDirty_ = true;
    dirty_.push_back(rb);
    // Colliders below it that were scenery or parts of a body further up now belong here.
    for (Collider* c : rb->object().getComponentsInChildren<Collider>())
        if (c->registered_ && findRigidbody(c->object()) == rb && c->attached_ != rb) {
            detach(c);
            addUnlessListed(pending_, c);
        }
}

void PhysicsSystem::removeRigidbody(Rigidbody* rb) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    std::erase(rigidbodies_, rb);
    std::erase(dirty_, rb);
    if (rb->body_ != kNoBody) world_->removeBody(rb->body_);
    rb->body_ = kNoBody;
    // Its colliders fall back to scenery or to a body further up. Triggers it carried too.
    std::vector<Collider*> orphans = rb->parts_;
    for (Collider* c : colliders_)
        if (c->attached_ == rb) addUnlessListed(orphans, c);
    rb->parts_.clear();
    for (Collider* c : orphans) {
        if (c->ownBody_ != kNoBody) {
            world_->removeBody(c->ownBody_);
            std::erase(carried_, c);
        }
        c->ownBody_ = kNoBody;
        c->attached_ = nullptr;
        if (c->registered_) addUnlessListed(pending_, c);
    }
}

void PhysicsSystem::detach(Collider* c) {
    if (c->ownBody_ != kNoBody) {
        world_->removeBody(c->ownBody_);
        c->ownBody_ = kNoBody;
        if (c->attached_) std::erase(carried_, c);
    }
    if (Rigidbody* rb = c->attached_) {
        if (std::find(rb->parts_.begin(), rb->parts_.end(), c) != rb->parts_.end()) {
            std::erase(rb->parts_, c);
            addUnlessListed(dirty_, rb);
        }
        c->attached_ = nullptr;
    }
    c->moved_ = false;
}

// --- building -------------------------------------------------------------------------

std::vector<BodyPart> PhysicsSystem::partsOf(Rigidbody* rb) const {
    std::vector<BodyPart> parts;
    for (Collider* c : rb->parts_) {
        Vec3 rp;
        Quat rr;
        Shape s = partShape(*c, *rb, &rp, &rr);
        c->shapeKey_ = shapeKey(*c, s, rp, rr);
        parts.push_back({s, {c->friction, c->bounciness}, c, &c->object().layer});
    }
    return parts;
}

void PhysicsSystem::attach(Collider* c) {
    Rigidbody* rb = findRigidbody(c->object());
    if (rb && !rb->registered_) rb = nullptr;
    c->lastParent_ = c->transform().parent();
    if (rb && !c->isTrigger) {
        c->attached_ = rb;
        rb->parts_.push_back(c);
        addUnlessListed(dirty_, rb);
        return;
    }
    // Its own body: scenery, or a volume (carried by a rigid body when it has one).
    c->attached_ = rb;
    BodyDesc d;
    d.kind = c->isTrigger ? BodyKind::Trigger : BodyKind::Static;
    Shape s = c->scaledShape();
    c->shapeKey_ = shapeKey(*c, s, Vec3(0), Quat(1, 0, 0, 0));
    d.parts.push_back({s, {c->friction, c->bounciness}, c, &c->object().layer});
    d.position = c->lastPosition_ = c->transform().position();
    d.rotation = c->lastRotation_ = c->transform().rotation();
    d.mobile = rb != nullptr || c->moved_;
    if (!c->isTrigger && c->moved_) d.kind = BodyKind::Kinematic;
    d.user = c;
    c->ownBody_ = world_->addBody(d);
    if (rb) carried_.push_back(c);
}

void PhysicsSystem::buildRigidbody(Rigidbody* rb) {
    std::vector<BodyPart> parts = partsOf(rb);
    if (rb->body_ != kNoBody) {
        world_->setParts(rb->body_, parts);
        return;
    }
    BodyDesc d;
    d.kind = rb->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    d.parts = std::move(parts);
    d.position = rb->lastPosition_ = rb->transform().position();
    d.rotation = rb->lastRotation_ = rb->transform().rotation();
    d.mass = rb->mass;
    d.useGravity = rb->useGravity;
    d.linearDamping = rb->drag;
    d.angularDamping = rb->angularDrag;
    d.user = rb;
    rb->body_ = world_->addBody(d);
    rb->restWritten_ = false;
    rb->appliedKinematic_ = rb->isKinematic;
    rb->appliedMass_ = rb->mass;
    rb->appliedGravity_ = rb->useGravity;
    rb->appliedDrag_ = rb->drag;
    rb->appliedAngularDrag_ = rb->angularDrag;
    if (rb->hasPendingVelocity_) {
        world_->setVelocity(rb->body_, rb->pendingVelocity_);
        world_->setAngularVelocity(rb->body_, rb->pendingAngular_);
        rb->hasPendingVelocity_ = false;
    }
}

void PhysicsSystem::flush() {
    // Called before every query: nothing to build is the common case and costs nothing.
    if (pending_.empty() && dirty_.empty() && !orderDirty_) return;
    // An empty world starts afresh, so a reloaded scene simulates exactly like its
    // first load (Bullet's pair order depends on the world's history).
    if (worldUsed_ && world_->bodyCount() == 0 && (!pending_.empty() || !dirty_.empty())) {
        world_ = std::make_unique<PhysicsWorld>();
        worldUsed_ = false;
    }
    if (!pending_.empty() || !dirty_.empty()) worldUsed_ = true;
    // Rigid bodies first, so that their colliders find them registered.
    while (!pending_.empty()) {
        std::vector<Collider*> batch;
        batch.swap(pending_);
        for (Collider* c : batch)
            if (c->registered_ && c->ownBody_ == kNoBody && !c->attached_) attach(c);
    }
    std::vector<Rigidbody*> rebuild;
    rebuild.swap(dirty_);
    for (Rigidbody* rb : rebuild)
        if (rb->registered_) buildRigidbody(rb);
    if (orderDirty_) {
        for (Rigidbody* rb : rigidbodies_) rb->depth_ = depthOf(rb->object());
        std::stable_sort(rigidbodies_.begin(), rigidbodies_.end(),
                         [](const Rigidbody* a, const Rigidbody* b) { return a->depth_ < b->depth_; });
        orderDirty_ = false;
    }
}

Collider* PhysicsSystem::colliderOf(BodyId body, int part) const {
    auto* c = static_cast<Collider*>(world_->partUser(body, part));
    return c && c->registered_ ? c : nullptr;
}

// --- the step -------------------------------------------------------------------------

void PhysicsSystem::syncIn() {
    requeueReparentedColliders();
    flush();
    for (Rigidbody* rb : rigidbodies_) {
        if (rb->body_ == kNoBody) continue;
        applyBodySettings(*rb);
        if (partsOutdated(*rb)) world_->setParts(rb->body_, partsOf(rb));
        followMovedBody(*rb);
    }
    for (Collider* c : colliders_) {
        if (c->ownBody_ == kNoBody) continue;
        if (ownBodyOutdated(*c)) rebuildOwnBody(*c);
        else followMovedCollider(*c);
    }
}

void PhysicsSystem::requeueReparentedColliders() {
    // Colliders whose parent changed may belong to another body now.
    for (Collider* c : colliders_)
        if (c->transform().parent() != c->lastParent_) {
            c->lastParent_ = c->transform().parent();
            if (findRigidbody(c->object()) != c->attached_ || (!c->attached_ && c->ownBody_ == kNoBody)) {
                detach(c);
                pending_.push_back(c);
                orderDirty_ = true;
            }
        }
}

// The steps for one body or collider are inline: they run for each of them in every step,
// where a call apiece would cost more than most of their checks.
inline void PhysicsSystem::applyBodySettings(Rigidbody& rb) {
    if (rb.isKinematic != rb.appliedKinematic_) {
        world_->setKind(rb.body_, rb.isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
        rb.appliedKinematic_ = rb.isKinematic;
    }
    if (rb.mass != rb.appliedMass_) {
        world_->setMass(rb.body_, rb.mass);
        rb.appliedMass_ = rb.mass;
    }
    if (rb.useGravity != rb.appliedGravity_) {
        world_->setGravityEnabled(rb.body_, rb.useGravity);
        rb.appliedGravity_ = rb.useGravity;
    }
    if (rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_) {
        world_->setDamping(rb.body_, rb.drag, rb.angularDrag);
        rb.appliedDrag_ = rb.drag;
        rb.appliedAngularDrag_ = rb.angularDrag;
    }
}

inline bool PhysicsSystem::partsOutdated(const Rigidbody& rb) const {
    // Shapes changed by code (sizes, or child colliders moved on the body).
    for (const Collider* c : rb.parts_) {
        Vec3 rp;
        Quat rr;
        Shape s = partShape(*c, rb, &rp, &rr);
        if (shapeKey(*c, s, rp, rr) != c->shapeKey_) return true;
    }
    return false;
}

inline void PhysicsSystem::followMovedBody(Rigidbody& rb) {
    const Vec3 p = rb.transform().position();
    const Quat r = rb.transform().rotation();
    if (samePose(p, r, rb.lastPosition_, rb.lastRotation_)) return;
    world_->setPose(rb.body_, p, r);  // kinematic: followed; dynamic: moved by code
    rb.lastPosition_ = p;
    rb.lastRotation_ = r;
}

inline bool PhysicsSystem::ownBodyOutdated(const Collider& c) const {
    return c.isTrigger != (world_->kind(c.ownBody_) == BodyKind::Trigger) ||
           shapeKey(c, c.scaledShape(), Vec3(0), Quat(1, 0, 0, 0)) != c.shapeKey_;
}

void PhysicsSystem::rebuildOwnBody(Collider& c) {
    const bool moved = c.moved_;
    detach(&c);
    c.moved_ = moved;
    attach(&c);
}

inline void PhysicsSystem::followMovedCollider(Collider& c) {
    const Vec3 p = c.transform().position();
    const Quat r = c.transform().rotation();
    if (samePose(p, r, c.lastPosition_, c.lastRotation_)) return;
    c.lastPosition_ = p;
    c.lastRotation_ = r;
    if (!c.moved_ && !c.attached_) {
        // Scenery moved by code: from now on it is simulated as a kinematic body, so it
        // pushes what it meets and still volumes notice it.
        c.moved_ = true;
        if (c.isTrigger) world_->setMobile(c.ownBody_, true);
        else world_->setKind(c.ownBody_, BodyKind::Kinematic);
    }
    world_->setPose(c.ownBody_, p, r);
}

void PhysicsSystem::syncOut() {
    // Parents before children, so each child's world pose is written last. A body asleep
    // since its pose was last written has not moved: its transform already holds it,
    // unless it hangs below something that moved it along.
    for (Rigidbody* rb : rigidbodies_) {
        if (rb->body_ == kNoBody || rb->isKinematic) continue;
        Transform& t = rb->transform();
        const bool asleep = world_->sleeping(rb->body_);
        if (asleep && rb->restWritten_ &&
            (!t.parent() || samePose(t.position(), t.rotation(), rb->lastPosition_, rb->lastRotation_)))
            continue;
        rb->restWritten_ = asleep;
        t.setPosition(world_->position(rb->body_));
        t.setRotation(world_->rotation(rb->body_));
        rb->lastPosition_ = t.position();
        rb->lastRotation_ = t.rotation();
    }
    // Volumes carried by a dynamic body follow it now rather than a step late.
    for (Collider* c : carried_)
        if (c->ownBody_ != kNoBody && c->attached_ && !c->attached_->isKinematic) {
            c->lastPosition_ = c->transform().position();
            c->lastRotation_ = c->transform().rotation();
            world_->setPose(c->ownBody_, c->lastPosition_, c->lastRotation_);
        }
}

void PhysicsSystem::deliver() {
    // Copies: callbacks may switch objects off, which changes the world's lists. The
    // buffers are kept, so a step allocates nothing for them.
    deliveredTriggers_ = world_->triggerEvents();
    deliveredContacts_ = world_->contactBegins();
    const std::vector<TriggerEvent>& triggers = deliveredTriggers_;
    const std::vector<ContactBegin>& contacts = deliveredContacts_;

    for (const TriggerEvent& e : triggers) {
        // A side that left the world during this delivery takes its pair with it.
        if (!world_->valid(e.trigger) || !world_->valid(e.other)) continue;
        Collider* trig = colliderOf(e.trigger, 0);
        Collider* other = colliderOf(e.other, e.otherPart);
        if (!trig || !other) continue;
        // Colliders of one rigid body are one thing: a volume it carries ignores its body.
        if (trig->attached_ && trig->attached_ == other->attached_) continue;
        auto send = [&](Collider& receiver, Collider& arg) {
            forEachReceiver(receiver, [&](Object& o) {
                callComponents(o, [&](Component& comp) {
                    if (!arg.registered_) return;
                    switch (e.phase) {
                        case TriggerPhase::Enter: comp.OnTriggerEnter(arg); break;
                        case TriggerPhase::Stay: comp.OnTriggerStay(arg); break;
                        case TriggerPhase::Exit: comp.OnTriggerExit(arg); break;
                    }
                });
            });
        };
        send(*trig, *other);
        if (world_->valid(e.trigger) && world_->valid(e.other) && trig->registered_ && other->registered_)
            send(*other, *trig);
    }

    for (const ContactBegin& cb : contacts) {
        if (!world_->valid(cb.a) || !world_->valid(cb.b)) continue;
        Collider* ca = colliderOf(cb.a, cb.partA);
        Collider* cbb = colliderOf(cb.b, cb.partB);
        if (!ca || !cbb) continue;
        auto send = [&](Collider& receiver, Collider& other, Vec3 relVel, Vec3 normal) {
            Collision col;
            col.collider = &other;
            col.object = &other.object();
            col.rigidbody = other.attachedRigidbody();
            col.relativeVelocity = relVel;
            col.point = cb.point;
            col.normal = normal;
            forEachReceiver(receiver, [&](Object& o) {
                callComponents(o, [&](Component& comp) {
                    if (other.registered_) comp.OnCollisionEnter(col);
                });
            });
        };
        send(*ca, *cbb, cb.velocityB - cb.velocityA, cb.normal);
        if (world_->valid(cb.a) && world_->valid(cb.b) && ca->registered_ && cbb->registered_)
            send(*cbb, *ca, cb.velocityA - cb.velocityB, -cb.normal);
    }
}

void PhysicsSystem::fixedStep(float dt) {
    auto t0 = Clock::now();
    syncIn();
    times_.syncIn = msSince(t0);
    // Other systems' work beside the simulation is timed by them, not here.
    const bool engine = Engine::exists();
    if (engine)
        for (auto& s : Engine::current().systems()) s->simulationStarting(dt);
    auto t1 = Clock::now();
    world_->step(dt);
    times_.simulate = msSince(t1);
    if (engine)
        for (auto& s : Engine::current().systems()) s->simulationFinished();
    auto t2 = Clock::now();
    syncOut();
    times_.syncOut = msSince(t2);
    auto t3 = Clock::now();
    deliver();
    times_.deliver = msSince(t3);
}

}  // namespace zn
