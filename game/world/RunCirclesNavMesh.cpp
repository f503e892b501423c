/*
 * Walks an actor round a list of waypoints by giving its follow component one target at a time.
 * OnEnable starts from the first waypoint and FixedUpdate picks the next on arrival. `triggerHit`
 * then blocks further arrivals until ResetTriggerHit clears it after 2 s. A patrol that ends or
 * breaks off disables this component.
 */
#include "game/world/RunCirclesNavMesh.h"

#include "engine/core/Log.h"
#include "game/actors/Links.h"

namespace zn {

void RunCirclesNavMesh::describe(Type<RunCirclesNavMesh>& t) {
    t.field("speed", &RunCirclesNavMesh::speed)
        .field("repeatWaypoints", &RunCirclesNavMesh::repeatWaypoints)
        .field("allowStop", &RunCirclesNavMesh::allowStop)
        .field("waypoint", &RunCirclesNavMesh::waypoint)
        .field("previousWaypoint", &RunCirclesNavMesh::previousWaypoint)
        .field("currentWaypoint", &RunCirclesNavMesh::currentWaypoint)
        .field("stopWaypoint", &RunCirclesNavMesh::stopWaypoint)
        .field("triggerHit", &RunCirclesNavMesh::triggerHit)
        .field("nmaStoppingDistance", &RunCirclesNavMesh::nmaStoppingDistance)
        .op("isStop", &RunCirclesNavMesh::isStop)
        .op("SetStopPoint", &RunCirclesNavMesh::SetStopPoint)
        .op("ResetTriggerHit", &RunCirclesNavMesh::ResetTriggerHit);
}
ZN_COMPONENT(RunCirclesNavMesh)

void RunCirclesNavMesh::goTo(int index) {
    // A bad index leaves the previous target in place.
    if (index < 0 || index >= int(waypoint.size())) {
        logWarn(object().name, ": patrol waypoint ", index, " does not exist (", waypoint.size(), " waypoints)");
        return;
    }
    actors::setFollowTarget(object(), waypoint[size_t(index)]);
}

void RunCirclesNavMesh::OnEnable() {
    previousWaypoint = currentWaypoint = 0;
    actors::setNavSpeed(object(), speed);
    // The agent's own stopping distance is saved before the next line replaces it with 1.
    nmaStoppingDistance = actors::navStoppingDistance(object());
    actors::setNavStoppingDistance(object(), 1);
    if (!waypoint.empty()) goTo(0);
}

void RunCirclesNavMesh::Start() {
    previousWaypoint = 0;
    actors::setNavSpeed(object(), speed);
    if (!waypoint.empty()) goTo(currentWaypoint);
}

void RunCirclesNavMesh::FixedUpdate() {
    if (waypoint.empty()) return;
    Object& o = object();
    if (actors::navRemainingDistance(o) > actors::navStoppingDistance(o)) return;
    if (triggerHit) return;
    // Without this latch, fixed steps that still see a short remaining distance after the target
    // changes would each count as an arrival and skip waypoints.
    triggerHit = true;
    const int last = int(waypoint.size()) - 1;
    if (repeatWaypoints) {
        // With three waypoints the actor goes 0, 1, 2 and back to 0, and on that wrap
        // `previousWaypoint` becomes 2.
        if (currentWaypoint < last) {
            previousWaypoint = currentWaypoint;
            currentWaypoint += 1;
        } else {
            previousWaypoint = last;
            currentWaypoint = 0;
        }
        goTo(currentWaypoint);
        startSequence(ResetTriggerHit(), "ResetTriggerHit");
        return;
    }
    // The end of the list is tested before `allowStop`, so a patrol that has reached its last
    // waypoint ends there and ignores the stop point.
    if (currentWaypoint >= last) {
        actors::setFollowTarget(o, nullptr);
        startSequence(ResetTriggerHit(), "ResetTriggerHit");
        setEnabled(false);
        actors::setKinematic(o);
        return;
    }
    previousWaypoint = currentWaypoint;
    // `currentWaypoint` keeps its value here: the stop point is a detour outside the patrol's
    // order, and the follow component makes that walk with the patrol switched off.
    if (allowStop) {
        goTo(stopWaypoint);
        startSequence(ResetTriggerHit(), "ResetTriggerHit");
        setEnabled(false);
    } else {
        currentWaypoint += 1;
        goTo(currentWaypoint);
        startSequence(ResetTriggerHit(), "ResetTriggerHit");
    }
}

Sequence RunCirclesNavMesh::ResetTriggerHit() {
    co_await wait(2.0f);
    triggerHit = false;
}

}  // namespace zn
