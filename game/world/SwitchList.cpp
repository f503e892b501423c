/*
 * Goes through the list in order, skipping null entries; an object with a UiTween is toggled
 * whatever `on` says.
 */
#include "game/world/SwitchList.h"

#include "engine/core/Object.h"
#include "game/level/SceneAccess.h"

namespace zn {

void switchListed(const std::vector<Object*>& objects, bool on) {
    for (Object* o : objects) {
        if (!o) continue;
        if (o->getComponent("UiTween")) access::toggleTween(o);
        else o->SetActive(on);
    }
}

}  // namespace zn
