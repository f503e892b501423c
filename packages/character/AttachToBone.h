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
    // Where to look for the rig: when set, the body shown below this object (a character
    // with several bodies carries its guns this way); else the rigs above this object.
    Object* rigRoot = nullptr;
    Vec3 localPosition{0, 0, 0}; // pose in the bone's space
    Quat localRotation{1, 0, 0, 0};

    // Moves the object under the bone; false (logged once) when no rig above has it.
    bool attach();
    // A rig above is there from the start; the body shown below a root is known only
    // once every component has woken (the HUD picks it then).
    void Awake() override { if (!rigRoot) attach(); }
    void Start() override { if (!attached_) attach(); }

private:
    bool attached_ = false;
    bool warned_ = false;
};

}  // namespace zn
