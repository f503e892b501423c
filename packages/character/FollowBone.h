#pragma once
// Keeps its object on a bone of the character rig above it (a held weapon, a fist's hit
// box), following the bone's pose every frame after the animator has posed it. The
// object stays where it is in the hierarchy, so showing or hiding it and the order of
// the character's children are untouched.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class FollowBone : public Component {
public:
    static void describe(Type<FollowBone>& t);

    std::string bone;            // "mixamorig:RightHand" ...
    Vec3 localPosition{0, 0, 0}; // pose in the bone's space
    Quat localRotation{1, 0, 0, 0};

    // Puts the object on the bone now; false (logged once) when no rig above has it.
    bool follow();
    void Start() override { follow(); }
    void LateUpdate() override { follow(); }

private:
    Transform* bone_ = nullptr;
    bool warned_ = false;
};

}  // namespace zn
