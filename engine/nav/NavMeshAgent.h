#pragma once
// An agent walking the scene's navigation mesh (DetourCrowd underneath): it plans to its
// destination, steers around other agents and stops within its stopping distance.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace zn {

class NavMeshAgent : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;  // degrees per second, turning to face the way it walks
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float height = 2.0f;
    bool isStopped = false;     // holds still but keeps its path
    bool updateRotation = true;
    // Steers around other agents; off, it walks straight at its destination and is only
    // kept from overlapping them (the last steps up to a character standing there).
    bool avoidOthers = true;

    // False when there is no mesh near the target (the agent keeps its old path).
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    void resetPath();
    bool hasPath() const;
    // Distance left along the path; 0 without one.
    float remainingDistance() const;
    // The corners of the current path, the agent's own place first.
    std::vector<Vec3> path() const;
    Vec3 velocity() const;
    bool isOnNavMesh() const { return handle_ >= 0; }
    bool warp(const Vec3& position);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void describe(Type<NavMeshAgent>& t);

private:
    friend class NavSystem;
    int handle_ = -1;           // in the crowd; -1 when not placed
    int meshVersion_ = -1;      // the mesh it was placed on
    bool registered_ = false;
    bool wantsPath_ = false;
    bool warnedOffMesh_ = false;
    Vec3 destination_{0};
    Vec3 lastWritten_{0};
    float appliedSpeed_ = -1, appliedAccel_ = -1, appliedStop_ = -1, appliedRadius_ = -1;
    bool appliedStopped_ = false;
    bool appliedAvoid_ = true;
};

}  // namespace zn
