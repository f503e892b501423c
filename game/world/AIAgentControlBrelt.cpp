/*
 * Sends the guide's agent towards the player every frame and copies the corners of its route into
 * the LineRenderer. Start finds the player and the renderer, and Update does nothing without an
 * agent or a renderer.
 */
#include "game/world/AIAgentControlBrelt.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/LineRenderer.h"
#include "game/level/GameManager.h"
#include "game/world/SceneControllers.h"

namespace zn {

// Static, so all guides share it and it holds the route of whichever updated last.
std::vector<Vec3> AIAgentControlBrelt::path;

void AIAgentControlBrelt::describe(Type<AIAgentControlBrelt>& t) {
    t.field("target", &AIAgentControlBrelt::target)
        .field("agent", &AIAgentControlBrelt::agent)
        .required("the guide whose route to the player the line shows")
        .field("lr", &AIAgentControlBrelt::lr)
        .field("gm", &AIAgentControlBrelt::gm)
        .check("lr", [](const AIAgentControlBrelt& a) {
            // An empty string means the check passed.
            return a.object().getComponent<LineRenderer>() ? "" : "a guide line draws with a LineRenderer on its object";
        });
}
ZN_COMPONENT(AIAgentControlBrelt)

void AIAgentControlBrelt::Start() {
    gm = world::levelController(*this);
    target = world::levelPlayer(*this);
    lr = object().getComponent<LineRenderer>();
}

void AIAgentControlBrelt::Update() {
    if (!agent || !lr) return;
    if (!target) {
        // Warns once per component, not on every frame without a player.
        if (!warnedNoPlayer_) logWarn(object().name, ": no player to draw the guide line to");
        warnedNoPlayer_ = true;
        return;
    }
    agent->setDestination(target->transform().position());
    path = agent->path();
    // A route of one corner (or none) leaves the last line standing.
    if (path.size() > 1) {
        // The count is set first so that every index written below exists.
        lr->setPositionCount(int(path.size()));
        for (size_t i = 0; i < path.size(); ++i) lr->setPosition(int(i), path[i]);
    }
}

}  // namespace zn
