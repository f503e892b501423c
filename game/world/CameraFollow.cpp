/*
 * Places the camera in LateUpdate from the target's position alone, so a turning target does not
 * swing it; lookAt follows the move because it aims from the new position.
 */
#include "game/world/CameraFollow.h"

#include "engine/core/Object.h"

namespace zn {

void CameraFollow::describe(Type<CameraFollow>& t) {
    t.field("target", &CameraFollow::target).field("offset", &CameraFollow::offset).field("lookHeight", &CameraFollow::lookHeight);
}
ZN_COMPONENT(CameraFollow)

void CameraFollow::LateUpdate() {
    if (!target) return;
    const Vec3 p = target->transform().position();
    transform().setPosition(p + offset);
    transform().lookAt(p + Vec3(0, lookHeight, 0));
}

}  // namespace zn
