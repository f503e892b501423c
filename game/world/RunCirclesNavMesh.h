#pragma once
// A patrol over the navigation mesh: the actor's AI follow component walks it from
// waypoint to waypoint, looping or ending at the last one, or breaking off at a chosen
// point. Enemy vision and the enemy and pedestrian controllers switch it off to take over.
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace zn {

class RunCirclesNavMesh : public Component {
public:
    static void describe(Type<RunCirclesNavMesh>& t);

    float speed = 0;
    bool repeatWaypoints = true;
    bool allowStop = false;
    std::vector<Object*> waypoint;
    int previousWaypoint = 0;
    int currentWaypoint = 0;
    int stopWaypoint = 0;
    bool triggerHit = false;
    float nmaStoppingDistance = 0;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;

    void isStop(bool no) { allowStop = no; }
    void SetStopPoint(int no) { stopWaypoint = no; }
    Sequence ResetTriggerHit();

private:
    void goTo(int index);
};

}  // namespace zn
