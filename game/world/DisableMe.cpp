#include "game/world/DisableMe.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace zn {

void DisableMe::describe(Type<DisableMe>& t) {
    t.field("destroy", &DisableMe::destroy).field("time", &DisableMe::time).op("Disable", &DisableMe::Disable);
}
ZN_COMPONENT(DisableMe)

// Deactivation ends the running wait with the object's other sequences, so each
// enabling starts a fresh one.
void DisableMe::OnEnable() { startSequence(Disable(), "Disable"); }

Sequence DisableMe::Disable() {
    co_await wait(time);
    if (destroy) {
        if (Scene* s = scene()) s->destroy(&object());
    } else {
        object().SetActive(false);
    }
}

}  // namespace zn
