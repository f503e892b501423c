#pragma once
// Puts its object into the hand (or any bone) of the character rig above it once the
// rig has built its bones: held weapons, hit volumes on fists and feet.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class AttachToBone : public Component {
public:
    static void describe(Type<AttachToBone>& t);

    std::string bone;            // "mixamorig:RightHand" ...
    Vec3 localPosition{0, 0, 0}; // pose in the bone's space
    Quat localRotation{1, 0, 0, 0};

    // Moves the object under the bone; false (logged once) when no rig above has it.
    bool attach();
    void Awake() override { attach(); }
    void Start() override { if (!attached_) attach(); }

private:
    bool attached_ = false;
    bool warned_ = false;
};

}  // namespace zn
