/*
 * Copies the leader's own active flag to its followers; a parent hidden above the leader does not
 * change that flag.
 */
#include "game/level/ShownWith.h"

#include "engine/core/Object.h"

namespace zn {

void ShownWith::describe(Type<ShownWith>& t) {
    t.field("leader", &ShownWith::leader)
        .required("the control whose showing the followers copy")
        .field("followers", &ShownWith::followers)
        .required("the controls shown and hidden with the leader");
}
ZN_COMPONENT(ShownWith)

void ShownWith::follow() {
    // Without a live leader the followers keep their last state.
    if (!leader || leader->destroyed()) return;
    const bool shown = leader->activeSelf();
    for (Object* f : followers)
        if (f && !f->destroyed() && f->activeSelf() != shown) f->SetActive(shown);
}

}  // namespace zn
