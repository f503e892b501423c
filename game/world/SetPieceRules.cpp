/*
 * Accepts a zone when at least one collider on its own object is a trigger, whatever the others
 * are.
 */
#include "game/world/SetPieceRules.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace zn {

std::string needsTriggerVolume(const Object& zone) {
    for (Collider* c : zone.getComponents<Collider>())
        if (c->isTrigger) return "";
    return "needs a trigger collider (isTrigger) on \"" + zone.name + "\" to notice what enters it";
}

}  // namespace zn
