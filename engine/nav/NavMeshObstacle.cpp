#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavSystem.h"

namespace zn {

namespace {
// Without navigation there are no agents to keep out, which is no cause for a warning.
NavSystem* navigation() { return Engine::exists() ? Engine::current().system<NavSystem>() : nullptr; }
}  // namespace

void NavMeshObstacle::describe(Type<NavMeshObstacle>& t) {
    t.field("radius", &NavMeshObstacle::radius).field("height", &NavMeshObstacle::height);
}

void NavMeshObstacle::OnEnable() {
    if (NavSystem* n = navigation()) n->addObstacle(this);
}
void NavMeshObstacle::OnDisable() {
    if (NavSystem* n = navigation(); n && registered_) n->removeObstacle(this);
}
void NavMeshObstacle::OnDestroy() {
    if (NavSystem* n = navigation(); n && registered_) n->removeObstacle(this);
}

ZN_COMPONENT(NavMeshObstacle)

}  // namespace zn
