/*
 * Connects one component to the crowd: it registers with NavSystem when enabled and passes path
 * requests and queries on under handle_. NavSystem::place sets that handle, so before placement,
 * or with no system or crowd, the queries return plain defaults. A destination given that early is
 * kept in destination_ and wantsPath_, which place reads later.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/Object.h"
#include "engine/nav/NavSystem.h"

namespace zn {

void NavMeshAgent::describe(Type<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed)
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("isStopped", &NavMeshAgent::isStopped)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("avoidOthers", &NavMeshAgent::avoidOthers)
        .op("SetDestination", &NavMeshAgent::setDestination)
        .op("ResetPath", &NavMeshAgent::resetPath);
}

void NavMeshAgent::OnEnable() {
    if (NavSystem* n = NavSystem::get()) n->addAgent(this);
}
void NavMeshAgent::OnDisable() {
    if (NavSystem* n = NavSystem::get(); n && registered_) n->removeAgent(this);
}
// OnDisable may already have taken the agent out; removeAgent clears registered_, so this does
// nothing then.
void NavMeshAgent::OnDestroy() {
    if (NavSystem* n = NavSystem::get(); n && registered_) n->removeAgent(this);
}

bool NavMeshAgent::setDestination(const Vec3& target) {
    NavSystem* n = NavSystem::get();
    if (!n || !n->crowd() || handle_ < 0) {
        // Not placed yet: remembered and planned once the agent is on a mesh.
        destination_ = target;
        wantsPath_ = true;
        return false;
    }
    // A refused target returns before destination_ and wantsPath_ change, so a rebuild still plans
    // to the former one.
    if (!n->crowd()->setDestination(handle_, target)) return false;
    // Read back, so destination() reports the point the crowd holds and not the raw target.
    destination_ = n->crowd()->destination(handle_);
    wantsPath_ = true;
    return true;
}

void NavMeshAgent::resetPath() {
    // Cleared even when unplaced, or place would plan to a destination already given up.
    wantsPath_ = false;
    if (NavSystem* n = NavSystem::get(); n && n->crowd() && handle_ >= 0) n->crowd()->resetPath(handle_);
}

bool NavMeshAgent::hasPath() const {
    NavSystem* n = NavSystem::get();
    return n && n->crowd() && handle_ >= 0 && n->crowd()->hasPath(handle_);
}

float NavMeshAgent::remainingDistance() const {
    NavSystem* n = NavSystem::get();
    return n && n->crowd() && handle_ >= 0 ? n->crowd()->remainingDistance(handle_) : 0.0f;
}

std::vector<Vec3> NavMeshAgent::path() const {
    NavSystem* n = NavSystem::get();
    if (n && n->crowd() && handle_ >= 0) return n->crowd()->corners(handle_);
    return {transform().position()};
}

Vec3 NavMeshAgent::velocity() const {
    NavSystem* n = NavSystem::get();
    return n && n->crowd() && handle_ >= 0 ? n->crowd()->velocity(handle_) : Vec3(0);
}

bool NavMeshAgent::warp(const Vec3& position) {
    NavSystem* n = NavSystem::get();
    if (!n || !n->crowd() || handle_ < 0) return false;
    if (!n->crowd()->warp(handle_, position)) return false;
    // Recorded so that takeUpChanges sees no sideways move and does not warp the agent again.
    lastWritten_ = n->crowd()->position(handle_);
    transform().setPosition(lastWritten_);
    return true;
}

ZN_COMPONENT(NavMeshAgent)

}  // namespace zn
