/*
 * Places its object at a fixed offset from a named rig bone, looking the bone up until it is found
 * and then reusing the stored transform.
 */
#include "packages/character/FollowBone.h"

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace zn {

void FollowBone::describe(Type<FollowBone>& t) {
    t.field("bone", &FollowBone::bone)
        .field("localPosition", &FollowBone::localPosition)
        .field("localRotation", &FollowBone::localRotation)
        .op("follow", &FollowBone::follow);
}
ZN_COMPONENT(FollowBone)

bool FollowBone::follow() {
    if (!bone_) {
        // The climb starts at the parent, so a rig on this object itself is not considered, and
        // the nearest match wins. A failed search is repeated on the next call.
        for (Object* o = object().parent(); o && !bone_; o = o->parent())
            if (auto* rig = o->getComponent<HumanoidRig>()) {
                if (!rig->built()) rig->build();
                if (Object* b = rig->bone(bone)) bone_ = &b->transform();
            }
        if (!bone_) {
            if (!warned_) logWarn(object().name, ": no rig above it has the bone \"", bone, "\"");
            warned_ = true;
            return false;
        }
    }
    transform().setRotation(bone_->rotation() * localRotation);
    transform().setPosition(bone_->transformPoint(localPosition));
    return true;
}

}  // namespace zn
