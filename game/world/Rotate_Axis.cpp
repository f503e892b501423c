#include "game/world/Rotate_Axis.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/Links.h"
#include "game/actors/NPCScript.h"

namespace zn {

void Rotate_Axis::describe(Type<Rotate_Axis>& t) {
    t.field("x", &Rotate_Axis::x)
        .field("y", &Rotate_Axis::y)
        .field("z", &Rotate_Axis::z)
        .field("changeRotation", &Rotate_Axis::changeRotation)
        .field("isNPCAlone", &Rotate_Axis::isNPCAlone);
}
ZN_COMPONENT(Rotate_Axis)

void Rotate_Axis::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.name.find("Cousin") == std::string::npos) return;
    if (changeRotation) {
        o.transform().setLocalEulerAngles(Vec3(x, y, z));
        if (auto* rb = o.getComponent<Rigidbody>()) rb->setKinematic(true);
        // A character walked by its navigation agent would turn on along its last metres:
        // the agent stops here too, so the pose holds.
        actors::setNavEnabled(o, false);
    }
    if (isNPCAlone)
        if (auto* npc = o.getComponent<NPCScript>()) npc->levelFailIfKilled = false;
}

}  // namespace zn
