#pragma once
// One switch on a character rig. On: the rig's bones get rigid bodies and capsules from
// their current pose, joined at the joints, and physics drives them (the Animator is
// switched off). Off: the bodies leave the simulation and the bones blend back to the
// animated pose over `blendTime`. Limb bodies report collisions like any other.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsWorld.h"

namespace zn {

class Rigidbody;
class CapsuleCollider;

class Ragdoll : public Component {
public:
    float totalMass = 70.0f;
    float blendTime = 0.5f;

    void setRagdoll(bool on);
    bool isRagdoll() const { return on_; }
    // The limbs found on the rig (filled when first switched on).
    std::vector<Object*> limbs() const;

    void LateUpdate() override;
    void OnDisable() override;
    static void describe(Type<Ragdoll>& t);

private:
    struct Limb {
        Object* bone = nullptr;
        Rigidbody* body = nullptr;
        CapsuleCollider* capsule = nullptr;
        int parent = -1;  // index of the limb it hangs from
        Vec3 savedPosition{0};
        Quat savedRotation{1, 0, 0, 0};
    };
    void build();
    void dropJoints();
    bool on_ = false;
    bool built_ = false;
    std::vector<Limb> limbs_;
    std::vector<JointId> joints_;
    float blendLeft_ = 0;
};

}  // namespace zn
