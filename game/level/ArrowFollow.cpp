/*
 * Turns the object to face wherever the target stands at each update, and leaves its heading alone
 * while the target is unset or destroyed.
 */
#include "game/level/ArrowFollow.h"

#include "engine/core/Object.h"

namespace zn {

void ArrowFollow::describe(Type<ArrowFollow>& t) {
    t.field("target", &ArrowFollow::target)
        .field("X_follow", &ArrowFollow::X_follow)
        .field("y_follow", &ArrowFollow::y_follow)
        .field("z_follow", &ArrowFollow::z_follow);
}
ZN_COMPONENT(ArrowFollow)

void ArrowFollow::Update() {
    if (!target || target->destroyed()) return;
    const Vec3 to = target->transform().position();
    // Two coinciding positions give no direction to turn to.
    if (glm::length(to - transform().position()) > 1e-6f) transform().lookAt(to);
}

}  // namespace zn
