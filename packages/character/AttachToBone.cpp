/*
 * Finds a rig, has it build its bones if it has not yet, and hangs the object under the named
 * bone. Success is remembered, so later calls return true without touching the pose again.
 */
#include "packages/character/AttachToBone.h"

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace zn {

void AttachToBone::describe(Type<AttachToBone>& t) {
    t.field("bone", &AttachToBone::bone)
        .field("localPosition", &AttachToBone::localPosition)
        .field("localRotation", &AttachToBone::localRotation)
        .field("rigRoot", &AttachToBone::rigRoot)
        .op("attach", &AttachToBone::attach);
}
ZN_COMPONENT(AttachToBone)

bool AttachToBone::attach() {
    if (attached_) return true;
    HumanoidRig* rig = rigRoot ? rigRoot->getComponentInChildren<HumanoidRig>() : nullptr;
    // Runs only without a rigRoot. The nearest rig up the parents wins, and the search does not go
    // on if that one lacks the bone.
    for (Object* o = object().parent(); !rigRoot && o && !rig; o = o->parent()) rig = o->getComponent<HumanoidRig>();
    if (rig) {
        if (!rig->built()) rig->build();
        if (Object* b = rig->bone(bone)) {
            transform().setParent(&b->transform(), false);
            // Set after the parent change, since these values are measured from the bone.
            transform().localPosition = localPosition;
            transform().localRotation = localRotation;
            attached_ = true;
            return true;
        }
    }
    if (!warned_) logWarn(object().name, ": no rig above it has the bone \"", bone, "\"");
    warned_ = true;
    return false;
}

}  // namespace zn
