#include "packages/character/AttachToBone.h"

#include "engine/anim/HumanoidRig.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace zn {

void AttachToBone::describe(Type<AttachToBone>& t) {
    t.field("bone", &AttachToBone::bone)
        .field("localPosition", &AttachToBone::localPosition)
        .field("localRotation", &AttachToBone::localRotation)
        .op("attach", &AttachToBone::attach);
}
ZN_COMPONENT(AttachToBone)

bool AttachToBone::attach() {
    if (attached_) return true;
    for (Object* o = object().parent(); o; o = o->parent()) {
        auto* rig = o->getComponent<HumanoidRig>();
        if (!rig) continue;
        if (!rig->built()) rig->build();
        Object* b = rig->bone(bone);
        if (!b) break;
        transform().setParent(&b->transform(), false);
        transform().localPosition = localPosition;
        transform().localRotation = localRotation;
        attached_ = true;
        return true;
    }
    if (!warned_) logWarn(object().name, ": no rig above it has the bone \"", bone, "\"");
    warned_ = true;
    return false;
}

}  // namespace zn
