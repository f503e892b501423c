// Joints (ragdoll limbs) and raycast vehicles of PhysicsWorld.
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace zn {

namespace {

// Returns the first dead slot, or a new one at the end. The slot is not marked alive here, so the
// caller must do that before taking another. Growing the vector can move its slots: take
// references only after this call.
template <class Slot> int32_t takeSlot(std::vector<Slot>& slots) {
    for (int i = 0; i < int(slots.size()); ++i)
        if (!slots[i].alive) return i;
    slots.emplace_back();
    return int(slots.size()) - 1;
}

// An id joins a slot index with the generation it was made in. Removal raises the generation, so
// an old id for slot 3 stays invalid even after slot 3 is reused. The pointer holds only until the
// vector next grows.
template <class Slot> Slot* findSlot(std::vector<Slot>& slots, int32_t id) {
    if (id < 0) return nullptr;
    const int i = PhysicsWorld::Impl::indexOf(id);
    if (i >= int(slots.size()) || !slots[i].alive || PhysicsWorld::Impl::makeId(i, slots[i].generation) != id) return nullptr;
    return &slots[i];
}

// A frame at the pivot whose x axis is the twist axis (Bullet's cone-twist convention).
btTransform jointFrame(const Vec3& pivot, const Vec3& axisIn) {
    Vec3 axis = glm::length(axisIn) > 1e-6f ? glm::normalize(axisIn) : Vec3(0, 1, 0);
    Quat q = glm::rotation(Vec3(1, 0, 0), axis);
    return btTransform(bt(q), bt(pivot));
}

}  // namespace

// Bullet calls this for each wheel to find the ground; null means the wheel hangs in the air. Only
// the closest hit counts, so if that is not a rigid body the wheel finds no ground, even with one
// further along.
void* SolidVehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const btCollisionObject* self;
        Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s) : ClosestRayResultCallback(f, t), self(s) {
            m_collisionFilterGroup = kGroupAll;
            m_collisionFilterMask = kGroupAllSolid;
        }
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // The wheel rays start at the car itself, so without this they could hit its own
            // chassis.
            if (proxy->m_clientObject == self) return false;
            return ClosestRayResultCallback::needsCollision(proxy);
        }
    } cb(from, to, chassis_);
    world_->rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    const btRigidBody* body = btRigidBody::upcast(cb.m_collisionObject);
    if (!body) return nullptr;
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    // A fraction of the ray, not a distance: a hit 0.5 along a ray of length 0.8 gives 0.625.
    result.m_distFraction = cb.m_closestHitFraction;
    return const_cast<btRigidBody*>(body);
}

JointId PhysicsWorld::addConeJoint(const ConeJointDesc& d) {
    Impl& w = *impl_;
    BodySlot* parent = w.body(d.parent);
    BodySlot* child = w.body(d.child);
    if (!parent || !child || !parent->rigid() || !child->rigid()) {
        logWarn("physics: a joint needs two rigid bodies; none made");
        return kNoBody;
    }
    const btTransform world = jointFrame(d.pivot, d.twistAxis);
    // The same world frame is written in each body's own space, so the two frames coincide at the
    // bodies' current pose and the joint starts unbent. For an unrotated parent at y = 1 and a
    // pivot at y = 1.5, the parent's frame sits at y = 0.5. Both bodies must therefore be in their
    // rest pose when the joint is added.
    const btTransform inParent = parent->object->getWorldTransform().inverse() * world;
    const btTransform inChild = child->object->getWorldTransform().inverse() * world;
    auto joint = std::make_unique<btConeTwistConstraint>(*parent->rigid(), *child->rigid(), inParent, inChild);
    // Limits are half-angles in radians, kept below a half turn: 45 degrees becomes about 0.785,
    // and 200 is cut to 179.
    const float swing = std::clamp(d.swingDegrees, 0.0f, 179.0f) * kDeg2Rad;
    const float twist = std::clamp(d.twistDegrees, 0.0f, 179.0f) * kDeg2Rad;
    joint->setLimit(swing, swing, twist);
    // Taken only once both bodies are known to be good, so a refused joint uses up no slot.
    const int index = takeSlot(w.joints);
    JointSlot& s = w.joints[index];
    s.alive = true;
    s.parent = d.parent;
    s.child = d.child;
    s.constraint = std::move(joint);
    w.world.addConstraint(s.constraint.get(), true);  // joined limbs do not collide
    return Impl::makeId(index, s.generation);
}

void PhysicsWorld::removeJoint(JointId id) {
    JointSlot* s = findSlot(impl_->joints, id);
    if (!s) return;
    // The world keeps a plain pointer to the constraint, so it must let go before the constraint
    // is freed.
    impl_->world.removeConstraint(s->constraint.get());
    s->constraint.reset();
    s->alive = false;
    s->generation++;
}

VehicleId PhysicsWorld::addVehicle(BodyId chassisId, const VehicleDesc& d) {
    Impl& w = *impl_;
    BodySlot* chassis = w.body(chassisId);
    if (!chassis || !chassis->rigid()) {
        logWarn("physics: a vehicle needs a rigid body; none made");
        return kNoBody;
    }
    const int index = takeSlot(w.vehicles);
    VehicleSlot& s = w.vehicles[index];
    s.alive = true;
    s.chassis = chassisId;
    s.tuning.m_suspensionStiffness = d.suspensionStiffness;
    s.tuning.m_suspensionDamping = d.dampingRelaxation;
    s.tuning.m_suspensionCompression = d.dampingCompression;
    s.tuning.m_frictionSlip = d.frictionSlip;
    s.tuning.m_maxSuspensionForce = d.maxSuspensionForce;
    // Bullet wants this one in centimetres: a rest length of 0.3 gives 30, letting the spring
    // travel its whole length.
    s.tuning.m_maxSuspensionTravelCm = d.suspensionRestLength * 100.0f;
    // The vehicle keeps a plain pointer to its raycaster, so the slot owns both and the raycaster
    // is made first.
    s.raycaster = std::make_unique<SolidVehicleRaycaster>(&w.world, chassis->object.get());
    s.vehicle = std::make_unique<btRaycastVehicle>(s.tuning, chassis->rigid(), s.raycaster.get());
    s.vehicle->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
    // A chassis at rest would otherwise be put to sleep by Bullet and stop answering its
    // suspension and engine.
    chassis->rigid()->setActivationState(DISABLE_DEACTIVATION);
    for (const WheelDesc& wd : d.wheels) {
        // Wheel rays point down and the axle along -x, matching the axes set above. Radii under
        // 0.05 are raised to that.
        btWheelInfo& info = s.vehicle->addWheel(bt(wd.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                d.suspensionRestLength, std::max(0.05f, wd.radius), s.tuning, wd.front);
        // Not among addWheel()'s arguments, so it is set on the wheel just made.
        info.m_rollInfluence = d.rollInfluence;
    }
    // As an action, the vehicle is updated by the world in every simulation step.
    w.world.addAction(s.vehicle.get());
    return Impl::makeId(index, s.generation);
}

void PhysicsWorld::removeVehicle(VehicleId id) {
    VehicleSlot* s = findSlot(impl_->vehicles, id);
    if (!s) return;
    // Teardown runs opposite to addVehicle(): the world drops its pointer first, then the vehicle
    // goes, then the raycaster it points to.
    impl_->world.removeAction(s->vehicle.get());
    s->vehicle.reset();
    s->raycaster.reset();
    s->alive = false;
    s->generation++;
}

bool PhysicsWorld::validVehicle(VehicleId id) const { return findSlot(impl_->vehicles, id) != nullptr; }

// Bullet keeps these values on the wheels, so they stay in force until the next call. All wheels
// brake, only the front ones steer.
void PhysicsWorld::setVehicleControls(VehicleId id, float engineForce, float brake, float steering) {
    VehicleSlot* s = findSlot(impl_->vehicles, id);
    if (!s) return;
    btRaycastVehicle& v = *s->vehicle;
    for (int i = 0; i < v.getNumWheels(); ++i) {
        const bool front = v.getWheelInfo(i).m_bIsFrontWheel;
        v.applyEngineForce(front ? 0.0f : engineForce, i);  // rear-wheel drive
        v.setBrake(brake, i);
        v.setSteeringValue(front ? steering : 0.0f, i);
    }
    if (engineForce != 0 || steering != 0) s->vehicle->getRigidBody()->activate(true);
}

float PhysicsWorld::vehicleSpeed(VehicleId id) const {
    VehicleSlot* s = findSlot(impl_->vehicles, id);
    // Bullet reports km/h, negative when rolling backwards; 36 becomes 10 m/s. An unknown id reads
    // as standing still.
    return s ? s->vehicle->getCurrentSpeedKmHour() / 3.6f : 0.0f;
}

std::vector<WheelPose> PhysicsWorld::wheelPoses(VehicleId id) const {
    std::vector<WheelPose> out;
    VehicleSlot* s = findSlot(impl_->vehicles, id);
    if (!s) return out;
    for (int i = 0; i < s->vehicle->getNumWheels(); ++i) {
        // Recomputed before reading, from the interpolated chassis pose, so that wheels stay with
        // the drawn body between steps. Poses come out in the order the wheels were added.
        s->vehicle->updateWheelTransform(i, true);
        const btTransform& t = s->vehicle->getWheelTransformWS(i);
        out.push_back({zn3(t.getOrigin()), znq(t.getRotation()), s->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact});
    }
    return out;
}

}  // namespace zn
