#pragma once
// Agents walking a NavMesh together on DetourCrowd: each has a destination, a speed and a
// stopping distance, and they steer around each other.
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class dtCrowd;

namespace zn {

class NavMesh;

struct CrowdAgentSettings {
    float radius = 0.4f;
    float height = 2.0f;
    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool avoidOthers = true;
};

// Something that is not an agent (the player's character) but that agents keep out of,
// as an upright cylinder standing on its feet at `position`.
struct CrowdBody {
    Vec3 position{0};
    float radius = 0.3f;
    float height = 1.8f;
};

// The largest agent radius a crowd takes unless told otherwise; larger agents are
// treated as this wide.
constexpr float kDefaultMaxAgentRadius = 2.0f;

class Crowd {
public:
    // `maxAgentRadius` bounds every agent's radius; the crowd's neighbour search and the
    // box it places agents in scale with it, so a tight bound makes each step cheaper.
    explicit Crowd(const NavMesh& mesh, int capacity = 128, float maxAgentRadius = kDefaultMaxAgentRadius);
    ~Crowd();
    Crowd(const Crowd&) = delete;
    Crowd& operator=(const Crowd&) = delete;

    // An agent placed on the mesh near `position`; -1 when there is no mesh close by.
    int add(const Vec3& position, const CrowdAgentSettings& settings);
    void remove(int agent);
    bool valid(int agent) const;
    void setSettings(int agent, const CrowdAgentSettings& settings);
    const CrowdAgentSettings& settings(int agent) const;

    // Plans towards the mesh point nearest to `target`; false when none is in reach.
    bool setDestination(int agent, const Vec3& target);
    // Drops the path: the agent slows down and stands.
    void resetPath(int agent);
    bool hasPath(int agent) const;
    // Puts the agent at a new place on the mesh without walking; false when off the mesh.
    bool warp(int agent, const Vec3& position);

    // The bodies agents keep clear of from the next update on; each update ends with every
    // agent that can walk put back on the edge of a body it stands in. A held agent (speed
    // 0: stopped, or held still for a knock-out) stays where it was put.
    void setBodies(std::vector<CrowdBody> bodies) { bodies_ = std::move(bodies); }
    const std::vector<CrowdBody>& bodies() const { return bodies_; }

    void update(float dt);

    Vec3 position(int agent) const;
    Vec3 velocity(int agent) const;
    // Distance left along the path to its end; 0 without a path.
    float remainingDistance(int agent) const;
    // Corners of the path from the agent to the end of its path, the agent's place first.
    std::vector<Vec3> corners(int agent) const;
    Vec3 destination(int agent) const;
    int capacity() const { return capacity_; }
    float maxAgentRadius() const { return maxAgentRadius_; }
    int count() const;

private:
    struct Agent;
    // Where the agent's way ends: the last point corners() gives.
    Vec3 pathEnd(int agent) const;
    void keepClearOfBodies();
    const NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_;
    float maxAgentRadius_;
    std::vector<Agent> agents_;
    std::vector<CrowdBody> bodies_;
};

}  // namespace zn
