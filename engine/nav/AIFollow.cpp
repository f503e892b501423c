/*
 * Keeps the agent on the same object heading for the target. Each fixed step compares the target
 * with the one last planned for, and plans again on a change, a move or a lost path. Losing the
 * target or being disabled clears that memory, so the next target gets a fresh plan.
 */
#include "engine/nav/AIFollow.h"

#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"

namespace zn {

void AIFollow::describe(Type<AIFollow>& t) {
    t.field("target", &AIFollow::target).field("repathDistance", &AIFollow::repathDistance);
}

void AIFollow::FixedUpdate() {
    if (!agent_) agent_ = object().getComponent<NavMeshAgent>();
    if (!agent_ || !agent_->isActiveAndEnabled()) return;
    if (!target) {
        if (!standing_) agent_->resetPath();
        standing_ = true;
        planned_ = nullptr;
        return;
    }
    const Vec3 at = target->transform().position();
    const bool moved = glm::length(at - plannedAt_) > repathDistance;
    if (standing_ || target != planned_ || moved || !agent_->hasPath()) {
        // A plan refused on the mesh is not recorded, so the next step tries again.
        if (agent_->setDestination(at) || !agent_->isOnNavMesh()) {
            planned_ = target;
            plannedAt_ = at;
            standing_ = false;
        }
    }
}

void AIFollow::OnDisable() {
    // A switched-off follower leaves its agent standing (callers often zero the speed too).
    if (agent_ && agent_->isActiveAndEnabled()) agent_->resetPath();
    standing_ = true;
    planned_ = nullptr;
}

ZN_COMPONENT(AIFollow)

}  // namespace zn
