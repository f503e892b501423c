/*
 * Passes the component's enabled state on to the reticle object, if one is set.
 */
#include "packages/character/Crosshair.h"

#include "engine/core/Object.h"

namespace zn {

void Crosshair::describe(Type<Crosshair>& t) { t.field("reticle", &Crosshair::reticle); }
ZN_COMPONENT(Crosshair)

void Crosshair::OnEnable() {
    if (reticle) reticle->SetActive(true);
}

void Crosshair::OnDisable() {
    // The reticle may be destroyed before this component is disabled.
    if (reticle && !reticle->destroyed()) reticle->SetActive(false);
}

}  // namespace zn
