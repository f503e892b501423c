/*
 * A trigger callback that matches the colliding object's exact name, destroys it through its own
 * scene, then disables the collider on the zone's object; entries under other names leave the zone
 * armed.
 */
#include "game/world/DestroyObjectCollision.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/world/SetPieceRules.h"

namespace zn {

void DestroyObjectCollision::describe(Type<DestroyObjectCollision>& t) {
    t.check("zone", [](const DestroyObjectCollision& d) { return needsTriggerVolume(d.object()); });
}
ZN_COMPONENT(DestroyObjectCollision)

void DestroyObjectCollision::OnTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.name != "Van") return;
    if (Scene* s = o.scene()) s->destroy(&o);
    if (auto* own = object().getComponent<Collider>()) own->setEnabled(false);
}

}  // namespace zn
