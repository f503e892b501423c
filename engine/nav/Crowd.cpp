/*
 * Moves agents over a navmesh by driving one dtCrowd and adding stable handles, stopping distances
 * and bodies to stay out of. Callers hold an index into agents_, while Agent::index names the slot
 * in the dtCrowd and may change when the crowd grows or an agent warps. A step in update() first
 * halts or restarts agents by the distance left, then lets Detour move them, then pushes them out
 * of the bodies. Every move target goes through setDestination(), which snaps it to the mesh.
 */
#include "engine/nav/Crowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace zn {

namespace {
// Sizes the stack buffers in corners(); a path with more corners is closed with a straight line to
// its end.
constexpr int kCornerLimit = 32;
}  // namespace

// hasTarget stays true after arrival, so arrived is what tells a standing agent from a walking
// one. A slot that is not alive waits for add() to reuse it.
struct Crowd::Agent {
    bool alive = false;
    int index = -1;  // in the dtCrowd
    CrowdAgentSettings settings;
    bool hasTarget = false;
    bool arrived = false;  // within the stopping distance: held still, path dropped
    Vec3 destination{0};
};

namespace {

// Ranges grow with the radius: 0.4 gives a neighbour range of 4.8 and a path optimisation range of
// 12. The clamp needs a maxRadius of at least 0.05, which usableRadius() ensures.
dtCrowdAgentParams paramsOf(const CrowdAgentSettings& s, float maxRadius) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(s.radius, 0.05f, maxRadius);
    p.height = std::max(0.1f, s.height);
    p.maxAcceleration = std::max(0.0f, s.acceleration);
    p.maxSpeed = std::max(0.0f, s.speed);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (s.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 1;
    p.separationWeight = 2.0f;
    return p;
}

// The crowd sizes its neighbour grid and its search boxes by the largest radius.
float usableRadius(float r) {
    if (std::isfinite(r) && r >= 0.05f) return r;
    logWarn("navigation: a crowd agent radius limit of ", r, " is not usable; using ", kDefaultMaxAgentRadius);
    return kDefaultMaxAgentRadius;
}

}  // namespace

Crowd::Crowd(const NavMesh& mesh, int capacity, float maxAgentRadius)
    : mesh_(mesh), capacity_(std::max(1, capacity)), maxAgentRadius_(usableRadius(maxAgentRadius)) {
    crowd_ = dtAllocCrowd();
    // Without a ready mesh the crowd stays uninitialised, and add() and update() return early.
    // Detour gets a pointer into the mesh, so the mesh must outlive the crowd.
    if (mesh_.ready()) crowd_->init(capacity_, maxAgentRadius_, mesh_.detourMesh());
}

Crowd::~Crowd() { dtFreeCrowd(crowd_); }

bool Crowd::valid(int a) const { return a >= 0 && a < int(agents_.size()) && agents_[a].alive; }

int Crowd::count() const {
    int n = 0;
    for (auto& a : agents_) n += a.alive;
    return n;
}

int Crowd::add(const Vec3& position, const CrowdAgentSettings& settings) {
    if (!mesh_.ready()) return -1;
    Vec3 onMesh;
    if (!mesh_.nearestPoint(position, NavMesh::defaultReach(), &onMesh)) return -1;
    const dtCrowdAgentParams p = paramsOf(settings, maxAgentRadius_);
    int index = crowd_->addAgent(&onMesh.x, &p);
    if (index < 0) {
        // Full: a crowd twice the size, with everyone carried over where they stand.
        dtCrowd* bigger = dtAllocCrowd();
        bigger->init(capacity_ * 2, maxAgentRadius_, mesh_.detourMesh());
        // Only the Detour index changes here, so handles held by callers stay good.
        for (Agent& a : agents_) {
            if (!a.alive) continue;
            const dtCrowdAgent* old = crowd_->getAgent(a.index);
            const dtCrowdAgentParams ap = paramsOf(a.settings, maxAgentRadius_);
            a.index = bigger->addAgent(old->npos, &ap);
        }
        dtFreeCrowd(crowd_);
        crowd_ = bigger;
        capacity_ *= 2;
        // Re-added agents have no move target, so walking ones are planned again. This must follow
        // the swap because setDestination() works on crowd_.
        for (int i = 0; i < int(agents_.size()); ++i)
            if (agents_[i].alive && agents_[i].hasTarget && !agents_[i].arrived) setDestination(i, agents_[i].destination);
        index = crowd_->addAgent(&onMesh.x, &p);
        if (index < 0) return -1;
    }
    int handle = -1;
    // remove() leaves its entry in place so other handles do not shift. The first such slot is
    // reused here, so a removed handle may later name another agent.
    for (int i = 0; i < int(agents_.size()); ++i)
        if (!agents_[i].alive) {
            handle = i;
            break;
        }
    if (handle < 0) {
        handle = int(agents_.size());
        agents_.emplace_back();
    }
    Agent& a = agents_[handle];
    a = Agent{};
    a.alive = true;
    a.index = index;
    a.settings = settings;
    return handle;
}

void Crowd::remove(int a) {
    if (!valid(a)) return;
    crowd_->removeAgent(agents_[a].index);
    agents_[a].alive = false;
}

void Crowd::setSettings(int a, const CrowdAgentSettings& s) {
    if (!valid(a)) return;
    agents_[a].settings = s;
    const dtCrowdAgentParams p = paramsOf(s, maxAgentRadius_);
    crowd_->updateAgentParameters(agents_[a].index, &p);
}

// An invalid handle gets shared defaults. The reference may point into agents_, so do not keep it
// across add(), which can move the list.
const CrowdAgentSettings& Crowd::settings(int a) const {
    static const CrowdAgentSettings none;
    return valid(a) ? agents_[a].settings : none;
}

bool Crowd::setDestination(int a, const Vec3& target) {
    if (!valid(a)) return false;
    Agent& ag = agents_[a];
    const dtNavMeshQuery* q = crowd_->getNavMeshQuery();
    const Vec3 reach = NavMesh::defaultReach();
    dtPolyRef ref = 0;
    float nearest[3];
    // The search can succeed without finding a polygon, leaving ref at 0, so both are tested. On
    // failure the former target stays in force.
    if (!q || dtStatusFailed(q->findNearestPoly(&target.x, &reach.x, crowd_->getFilter(0), &ref, nearest)) || !ref)
        return false;
    ag.destination = {nearest[0], nearest[1], nearest[2]};
    ag.hasTarget = true;
    ag.arrived = false;
    crowd_->requestMoveTarget(ag.index, ref, nearest);
    return true;
}

void Crowd::resetPath(int a) {
    if (!valid(a)) return;
    agents_[a].hasTarget = false;
    agents_[a].arrived = false;
    crowd_->resetMoveTarget(agents_[a].index);
}

bool Crowd::hasPath(int a) const { return valid(a) && agents_[a].hasTarget; }

Vec3 Crowd::destination(int a) const { return valid(a) ? agents_[a].destination : Vec3(0); }

bool Crowd::warp(int a, const Vec3& position) {
    if (!valid(a)) return false;
    Vec3 onMesh;
    if (!mesh_.nearestPoint(position, NavMesh::defaultReach(), &onMesh)) return false;
    Agent& ag = agents_[a];
    // Removing first frees a slot even in a full crowd. The new Detour agent starts at rest
    // without a target, so the destination is sent again below, which also clears arrived.
    crowd_->removeAgent(ag.index);
    const dtCrowdAgentParams p = paramsOf(ag.settings, maxAgentRadius_);
    ag.index = crowd_->addAgent(&onMesh.x, &p);
    if (ag.index < 0) {
        ag.alive = false;
        return false;
    }
    if (ag.hasTarget) setDestination(a, ag.destination);
    return true;
}

void Crowd::update(float dt) {
    if (!mesh_.ready() || !(dt > 0)) return;
    // Agents within their stopping distance stand; agents pushed or left behind walk again.
    for (int i = 0; i < int(agents_.size()); ++i) {
        Agent& ag = agents_[i];
        if (!ag.alive || !ag.hasTarget) continue;
        // The floor of 0.05 lets an agent with stopping distance 0 arrive. It then walks again
        // only beyond 0.15 from its destination, so small pushes do not switch it back and forth.
        const float stop = std::max(std::max(0.0f, ag.settings.stoppingDistance), 0.05f);
        const dtCrowdAgent* d = crowd_->getAgent(ag.index);
        if (ag.arrived) {
            // Standing at the end: what is left is the straight line to the destination.
            if (glm::length(position(i) - ag.destination) > stop + 0.1f) setDestination(i, ag.destination);
            continue;
        }
        if (d->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        // The path is never shorter than the straight line to its end, so only an agent
        // that close needs its path measured (corners() appends the end within 1 mm).
        if (glm::length(pathEnd(i) - position(i)) - 2e-3f > stop) continue;
        // A path can bend: with a stop of 1, an agent 0.5 away in a straight line but 3 along the
        // path keeps walking.
        if (remainingDistance(i) <= stop) {
            const float zero[3] = {0, 0, 0};
            // The zero velocity request replaces the move target in Detour, so from here on
            // arrived and destination carry what is needed to start again.
            crowd_->requestMoveVelocity(ag.index, zero);
            ag.arrived = true;
        }
    }
    crowd_->update(dt, nullptr);
    keepClearOfBodies();
}

void Crowd::keepClearOfBodies() {
    if (bodies_.empty()) return;
    for (Agent& ag : agents_) {
        if (!ag.alive || !(ag.settings.speed > 0)) continue;
        dtCrowdAgent* d = crowd_->getEditableAgent(ag.index);
        if (!d || !d->active) continue;
        const float radius = std::clamp(ag.settings.radius, 0.05f, maxAgentRadius_);
        for (const CrowdBody& b : bodies_) {
            // Read again for each body, since the one before may have moved the agent. With
            // heights 2.0 and 1.8, feet more than 1.9 apart vertically are skipped.
            const Vec3 p(d->npos[0], d->npos[1], d->npos[2]);
            // Bodies on another floor do not count.
            if (std::abs(p.y - b.position.y) > 0.5f * (ag.settings.height + b.height)) continue;
            Vec3 away(p.x - b.position.x, 0, p.z - b.position.z);
            // Radii 0.4 and 0.3 give a reach of 0.7, so an agent 0.5 from the axis is sent out to
            // 0.7.
            const float reach = radius + b.radius;
            const float dist = glm::length(away);
            if (dist >= reach) continue;
            // Straight out from the body's axis; one standing exactly on it backs off the way it came.
            if (dist > 1e-4f) away /= dist;
            else {
                const Vec3 back(-d->vel[0], 0, -d->vel[2]);
                away = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(1, 0, 0);
            }
            const Vec3 edge(b.position.x + away.x * reach, p.y, b.position.z + away.z * reach);
            // Along the mesh surface, so a wall behind the agent stops it.
            d->corridor.movePosition(&edge.x, mesh_.query(), &mesh_.filter());
            dtVcopy(d->npos, d->corridor.getPos());
            // It does not walk on into the body.
            const float into = d->vel[0] * away.x + d->vel[2] * away.z;
            if (into < 0) {
                // Takes out just the part heading into the body: with away (1, 0, 0), velocity
                // (-2, 0, 1) becomes (0, 0, 1), so the agent slides past.
                d->vel[0] -= away.x * into;
                d->vel[2] -= away.z * into;
            }
        }
    }
}

// The handle must be valid; it is not checked here. The corridor's target can lie short of
// destination when Detour found only a partial path.
Vec3 Crowd::pathEnd(int a) const {
    const Agent& ag = agents_[a];
    const dtCrowdAgent* d = crowd_->getAgent(ag.index);
    if (ag.arrived || d->targetState != DT_CROWDAGENT_TARGET_VALID || d->corridor.getPathCount() == 0) return ag.destination;
    const float* t = d->corridor.getTarget();
    return {t[0], t[1], t[2]};
}

Vec3 Crowd::position(int a) const {
    if (!valid(a)) return Vec3(0);
    const float* p = crowd_->getAgent(agents_[a].index)->npos;
    return {p[0], p[1], p[2]};
}

Vec3 Crowd::velocity(int a) const {
    if (!valid(a)) return Vec3(0);
    const float* v = crowd_->getAgent(agents_[a].index)->vel;
    return {v[0], v[1], v[2]};
}

std::vector<Vec3> Crowd::corners(int a) const {
    std::vector<Vec3> out;
    if (!valid(a)) return out;
    const Agent& ag = agents_[a];
    const Vec3 pos = position(a);
    out.push_back(pos);
    if (!ag.hasTarget) return out;
    const dtCrowdAgent* d = crowd_->getAgent(ag.index);
    if (ag.arrived || d->targetState != DT_CROWDAGENT_TARGET_VALID || d->corridor.getPathCount() == 0) {
        // Planning, or standing at the end: the way is the straight line.
        out.push_back(ag.destination);
        return out;
    }
    float verts[kCornerLimit * 3];
    unsigned char flags[kCornerLimit];
    dtPolyRef polys[kCornerLimit];
    auto& corridor = const_cast<dtPathCorridor&>(d->corridor);
    const int n = corridor.findCorners(verts, flags, polys, kCornerLimit, mesh_.query(), &mesh_.filter());
    for (int i = 0; i < n; ++i) out.push_back({verts[3 * i], verts[3 * i + 1], verts[3 * i + 2]});
    const float* t = d->corridor.getTarget();
    const Vec3 end(t[0], t[1], t[2]);
    // The end is added when the list may have been cut off at the limit, when there are no
    // corners, or when the last one is over 1 mm away.
    if (n == kCornerLimit || n == 0 || glm::length(out.back() - end) > 1e-3f) out.push_back(end);
    return out;
}

// Adds up the legs from corners(), so while a plan is pending this is the straight line, which may
// be shorter than the real way.
float Crowd::remainingDistance(int a) const {
    if (!valid(a) || !agents_[a].hasTarget) return 0;
    const std::vector<Vec3> c = corners(a);
    float sum = 0;
    for (size_t i = 1; i < c.size(); ++i) sum += glm::length(c[i] - c[i - 1]);
    return sum;
}

}  // namespace zn
