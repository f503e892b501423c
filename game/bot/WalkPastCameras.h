#pragma once
// A walk that security cameras never see: it reads every camera's vision zone (its box, and
// for a camera that sweeps, every heading the sweep can take), plans a route over the
// walkable ground that keeps `margin` metres clear of all of them, and steers along it
// through the hands. Enemy vision is not its business: fights are HuntEnemies'.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace zn {

class BotHands;

class WalkPastCameras {
public:
    float margin = 1.5f;   // kept clear of any camera zone
    float cell = 0.75f;    // the planning grid's step on the ground
    float reach = 40;      // how far beyond the start and goal the plan may wander

    // Steers towards `goal` along an unseen route; true once within `within` metres.
    bool walkTo(BotHands& hands, const Vec3& goal, float within = 0.6f);
    // True when `p` lies in some camera's reach at any heading it turns to (plus the margin).
    bool watched(const Vec3& p);
    // Plans the route from `from` to `to` (what walkTo follows); false when none is unseen.
    bool plan(const Vec3& from, const Vec3& to);
    // The planned route (world points on the ground, `to` or the nearest unseen point last).
    const std::vector<Vec3>& route() const { return route_; }

private:
    struct Zone {
        Vec3 center;     // of the box on the ground
        Quat rotation;   // of the box
        Vec2 half;       // half extents across and along
    };
    void collectZones();
    bool blocked(int i, int j);
    bool walkable(int i, int j);
    bool clearLine(const Vec3& a, const Vec3& b);
    Vec3 cellCenter(int i, int j) const;

    std::vector<Zone> zones_;
    bool zonesRead_ = false;
    std::unordered_map<int64_t, int8_t> blocked_;  // by cell: 1 blocked, 0 free
    std::vector<Vec3> route_;
    size_t next_ = 0;
    Vec3 routeGoal_{1e9f, 0, 0};
    double plannedAt_ = -10, progressAt_ = 0;
    Vec3 progressFrom_{0};
};

}  // namespace zn
