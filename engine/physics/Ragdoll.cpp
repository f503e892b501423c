/*
 * Switches a rig between animation and physics. The first time the ragdoll goes on, build()
 * matches the limb table to the bones found and fills limbs_, which later switches reuse. Going on
 * enables the bodies, flushes the physics system so that they exist in the world, and only then
 * joins each limb to its parent limb. Going off drops the joints and stores the fallen pose, which
 * LateUpdate mixes into the animated one until blendLeft_ reaches zero.
 */
#include "engine/physics/Ragdoll.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace zn {

namespace {

// The limbs of a humanoid rig: bone, the bone its capsule reaches to, radius, share of mass.
struct LimbSpec {
    const char* bone;
    const char* towards;
    float radius;
    // A fraction of totalMass. The shares add up to 0.96, so with the default 70 a complete rig
    // weighs about 67.2.
    float mass;
};
// Parents stand before their children: build() looks for a limb's parent only among the limbs it
// has already added.
const LimbSpec kLimbs[] = {
    {"mixamorig:Hips", "mixamorig:Spine", 0.14f, 0.18f},
    {"mixamorig:Spine", "mixamorig:Head", 0.15f, 0.24f},
    {"mixamorig:Head", "", 0.11f, 0.08f},
    {"mixamorig:LeftArm", "mixamorig:LeftForeArm", 0.05f, 0.035f},
    {"mixamorig:LeftForeArm", "mixamorig:LeftHand", 0.045f, 0.025f},
    {"mixamorig:RightArm", "mixamorig:RightForeArm", 0.05f, 0.035f},
    {"mixamorig:RightForeArm", "mixamorig:RightHand", 0.045f, 0.025f},
    {"mixamorig:LeftUpLeg", "mixamorig:LeftLeg", 0.08f, 0.1f},
    {"mixamorig:LeftLeg", "mixamorig:LeftFoot", 0.06f, 0.07f},
    {"mixamorig:RightUpLeg", "mixamorig:RightLeg", 0.08f, 0.1f},
    {"mixamorig:RightLeg", "mixamorig:RightFoot", 0.06f, 0.07f},
};

// Depth first, with the root itself included; the first object of that name wins, and nullptr
// means none was found.
Object* findBone(Object& root, const std::string& name) {
    if (root.name == name) return &root;
    for (Transform* c : root.transform().children())
        if (Object* o = findBone(c->object(), name)) return o;
    return nullptr;
}

void setAnimatorEnabled(Object& root, bool on) {
    if (Component* a = root.getComponent("Animator")) a->setEnabled(on);
}

}  // namespace

void Ragdoll::describe(Type<Ragdoll>& t) {
    t.field("totalMass", &Ragdoll::totalMass).field("blendTime", &Ragdoll::blendTime).op("SetRagdoll", &Ragdoll::setRagdoll);
}

std::vector<Object*> Ragdoll::limbs() const {
    std::vector<Object*> out;
    for (auto& l : limbs_) out.push_back(l.bone);
    return out;
}

void Ragdoll::build() {
    built_ = true;
    for (const LimbSpec& limbSpec : kLimbs) {
        Object* bone = findBone(object(), limbSpec.bone);
        // A bone the rig lacks is skipped. Limbs below it then hang from the nearest ancestor that
        // did become a limb.
        if (!bone) continue;
        Limb limb;
        limb.bone = bone;
        // The capsule runs from the bone towards the next one, along the bone's nearest axis.
        Object* next = limbSpec.towards[0] ? findBone(*bone, limbSpec.towards) : nullptr;
        Vec3 local = next ? next->transform().localPosition : Vec3(0, 0.22f, 0);
        // With other bones in between, localPosition is relative to the wrong parent, so the
        // offset is taken from world space instead.
        if (next && next->parent() != bone) local = bone->transform().inverseTransformPoint(next->transform().position());
        Vec3 a = glm::abs(local);
        // The largest component by size picks the axis: an offset of (0.02, -0.25, 0.05) gives 1,
        // the y axis.
        int axis = a.x > a.y && a.x > a.z ? 0 : (a.y > a.z ? 1 : 2);
        // The height includes both caps, so it must exceed twice the radius. The head has no next
        // bone: its offset of 0.22 is raised to 2 * 0.11 + 0.01 = 0.23.
        const float length = std::max(glm::length(local), 2 * limbSpec.radius + 0.01f);
        limb.body = bone->getComponent<Rigidbody>();
        if (!limb.body) limb.body = bone->addComponent<Rigidbody>();
        limb.body->mass = std::max(0.1f, totalMass * limbSpec.mass);
        limb.body->angularDrag = 0.3f;
        limb.capsule = bone->addComponent<CapsuleCollider>();
        limb.capsule->direction = axis;
        limb.capsule->radius = limbSpec.radius;
        limb.capsule->height = length;
        limb.capsule->center = local * 0.5f;
        // Climbs until the first ancestor that is a limb, so bones without a capsule between two
        // limbs do not break the chain.
        for (Object* p = bone->parent(); p && limb.parent < 0; p = p->parent())
            for (int i = 0; i < int(limbs_.size()); ++i)
                if (limbs_[i].bone == p) limb.parent = i;
        limbs_.push_back(limb);
    }
    if (limbs_.empty()) logWarn("physics: Ragdoll on \"", object().name, "\" found no mixamorig bones");
}

void Ragdoll::dropJoints() {
    if (PhysicsSystem* ps = PhysicsSystem::get())
        for (JointId j : joints_) ps->world().removeJoint(j);
    joints_.clear();
}

void Ragdoll::setRagdoll(bool on) {
    if (on == on_) return;
    PhysicsSystem* ps = PhysicsSystem::get();
    // Leaves before on_ changes, so the same call can succeed later, once there is a physics
    // system.
    if (!ps) return;
    on_ = on;
    if (on) {
        if (!built_) build();
        setAnimatorEnabled(object(), false);
        blendLeft_ = 0;
        for (Limb& l : limbs_) {
            l.body->isKinematic = false;
            l.body->setEnabled(true);
            l.capsule->setEnabled(true);
        }
        // body() only returns the id it has and builds nothing, so the joints below need this
        // flush first.
        ps->flush();
        for (Limb& l : limbs_) {
            l.body->setKinematic(false);
            if (l.parent < 0) continue;
            const Limb& p = limbs_[l.parent];
            ConeJointDesc j;
            j.parent = p.body->body();
            j.child = l.body->body();
            j.pivot = l.bone->transform().position();
            // The capsule's centre lies halfway to the next bone, so turned into world space it
            // points along the limb.
            j.twistAxis = l.bone->transform().rotation() * l.capsule->center;
            j.swingDegrees = 40;
            j.twistDegrees = 20;
            joints_.push_back(ps->world().addConeJoint(j));
        }
    } else {
        dropJoints();
        for (Limb& l : limbs_) {
            // Must be read before the animator is enabled again and overwrites the fallen pose.
            l.savedPosition = l.bone->transform().localPosition;
            l.savedRotation = l.bone->transform().localRotation;
            l.capsule->setEnabled(false);
            l.body->setEnabled(false);  // out of the simulation; the animation owns the bone again
        }
        setAnimatorEnabled(object(), true);
        blendLeft_ = std::max(0.0f, blendTime);
    }
}

void Ragdoll::LateUpdate() {
    if (on_ || blendLeft_ <= 0) return;
    // The animation has written this frame's pose: lean from the fallen pose towards it.
    blendLeft_ = std::max(0.0f, blendLeft_ - time().deltaTime);
    // The share of the fallen pose that is left: with blendTime 0.5 and 0.4 seconds to go it is
    // 0.8. The test covers a blendTime set to zero during a blend.
    const float keep = blendTime > 0 ? blendLeft_ / blendTime : 0.0f;
    for (Limb& l : limbs_) {
        Transform& t = l.bone->transform();
        t.localPosition = glm::mix(t.localPosition, l.savedPosition, keep);
        t.localRotation = glm::slerp(t.localRotation, l.savedRotation, keep);
    }
}

void Ragdoll::OnDisable() { dropJoints(); }

ZN_COMPONENT(Ragdoll)

}  // namespace zn
