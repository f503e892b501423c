/*
 * Walks to a goal along a route that stays out of the cameras' view. walkTo() is called each
 * frame; it has plan() search a grid of square cells when the goal changes or the walk stalls,
 * then steers from point to point of route_. The search asks blocked(), which joins the walkable
 * mesh with the camera zones and caches its answer for each cell. Zones are laid out for the whole
 * sweep of a camera at once, so a route avoids every sampled heading and needs no timing.
 */
#include "game/bot/WalkPastCameras.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "game/actors/PlayerDetected.h"
#include "game/bot/BotHands.h"
#include "game/world/CameraSweep.h"

namespace zn {

namespace {

// Packs a cell into one map key, i in the upper 32 bits and j in the lower. Going through uint32_t
// keeps a negative j from spilling its sign into i's half: (0, -1) becomes 0xFFFFFFFF.
int64_t key(int i, int j) { return (int64_t(i) << 32) ^ int64_t(uint32_t(j)); }

// The heading samples of a sweep, its two ends included.
std::vector<float> sweepOffsets(const CameraSweep* sweep) {
    if (!sweep || sweep->sweepAngle <= 0) return {0};
    std::vector<float> out;
    // Steps are at most 5 degrees: a sweepAngle of 30 gives 12 steps and 13 samples from -30 to
    // 30. A camera that does not sweep gets the single offset 0.
    const int steps = std::max(2, int(std::ceil(2 * sweep->sweepAngle / 5)));
    for (int k = 0; k <= steps; ++k) out.push_back(-sweep->sweepAngle + 2 * sweep->sweepAngle * float(k) / float(steps));
    return out;
}

}  // namespace

void WalkPastCameras::collectZones() {
    zones_.clear();
    Scene* s = scenes().active();
    if (!s) return;
    for (PlayerDetected* d : s->findComponents<PlayerDetected>()) {
        if (d->visionType != VisionType::Camera || !d->parentEnemyObject) continue;
        const auto* box = d->object().getComponent<BoxCollider>();
        if (!box) continue;
        // The box in the frame of the rig that turns, then at every heading of its sweep.
        const Transform& rig = d->parentEnemyObject->transform();
        const auto* sweep = d->parentEnemyObject->getComponent<CameraSweep>();
        const Transform& z = d->transform();
        const Quat rigNow = rig.rotation();
        // Taking out the rig's present rotation leaves an offset that holds at any heading, so
        // each sample only has to turn it again.
        const Vec3 local = glm::inverse(rigNow) * (z.position() + z.rotation() * box->center - rig.position());
        const Quat localRot = glm::inverse(rigNow) * z.rotation();
        const float nowOffset = sweep ? sweep->offsetAt(sweep->elapsed()) : 0;
        for (float offset : sweepOffsets(sweep)) {
            // rigNow already contains the present offset, so only the difference is turned: with
            // the camera at +10, the sample at -30 turns it by -40.
            const Quat turn = glm::angleAxis(glm::radians(offset - nowOffset), kUp);
            const Quat rot = turn * rigNow;
            Zone zone;
            zone.center = rig.position() + rot * local;
            zone.rotation = rot * localRot;
            // The second component is the half size along z. The box's height is not kept, so
            // watched() sets no vertical limit.
            zone.half = Vec2(box->size.x * 0.5f, box->size.z * 0.5f);
            zones_.push_back(zone);
        }
    }
    // Set even when no camera was found, so an empty list is not collected again; without a scene
    // it stays false and the next watched() tries again.
    zonesRead_ = true;
}

bool WalkPastCameras::watched(const Vec3& p) {
    if (!zonesRead_) collectZones();
    for (const Zone& z : zones_) {
        // Brings the point into the zone's own frame, where the turned box is a plain rectangle
        // that margin widens on each side.
        const Vec3 q = glm::inverse(z.rotation) * (p - z.center);
        if (std::abs(q.x) <= z.half.x + margin && std::abs(q.z) <= z.half.y + margin) return true;
    }
    return false;
}

Vec3 WalkPastCameras::cellCenter(int i, int j) const { return Vec3(float(i) * cell, 0, float(j) * cell); }

bool WalkPastCameras::walkable(int i, int j) {
    NavSystem* nav = Engine::current().system<NavSystem>();
    // Until the mesh is ready every cell passes, and only the cameras limit the route.
    if (!nav || !nav->mesh().ready()) return true;
    const Vec3 c = cellCenter(i, j);
    Vec3 on;
    if (!nav->mesh().nearestPoint(c, Vec3(cell * 0.5f, 2.0f, cell * 0.5f), &on)) return false;
    // The search box also catches floor in its corners; this narrows it to a circle of half a cell
    // round the centre.
    return distance(flat(on), flat(c)) < cell * 0.5f;
}

bool WalkPastCameras::blocked(int i, int j) {
    const int64_t k = key(i, j);
    // A cell is tested once and the answer kept, so the mesh and the cameras should be in place
    // before the first query.
    if (auto it = blocked_.find(k); it != blocked_.end()) return it->second != 0;
    const bool b = !walkable(i, j) || watched(cellCenter(i, j));
    blocked_[k] = b ? 1 : 0;
    return b;
}

bool WalkPastCameras::clearLine(const Vec3& a, const Vec3& b) {
    const float len = distance(flat(a), flat(b));
    const int n = std::max(1, int(std::ceil(len / (cell * 0.35f))));
    for (int k = 0; k <= n; ++k) {
        const Vec3 p = a + (b - a) * (float(k) / float(n));
        if (blocked(int(std::lround(p.x / cell)), int(std::lround(p.z / cell)))) return false;
    }
    return true;
}

// An A* search from cell to cell, then a thinning of its path. It returns false with route_ empty
// when no way is found.
bool WalkPastCameras::plan(const Vec3& from, const Vec3& to) {
    route_.clear();
    next_ = 0;
    auto cellOf = [&](const Vec3& p) { return std::pair<int, int>(int(std::lround(p.x / cell)), int(std::lround(p.z / cell))); };
    // Plain ints, not structured bindings: the lambdas below capture them, which not every
    // compiler this tree is built with allows for bindings.
    const auto fromCell = cellOf(from);
    const auto toCell = cellOf(to);
    const int si = fromCell.first, sj = fromCell.second;
    int gi = toCell.first, gj = toCell.second;
    // The search is confined to the rectangle round start and goal, widened by reach on each side.
    // This also sets the size of the cost and came arrays, which index() addresses row by row.
    const int lo_i = std::min(si, gi) - int(reach / cell), hi_i = std::max(si, gi) + int(reach / cell);
    const int lo_j = std::min(sj, gj) - int(reach / cell), hi_j = std::max(sj, gj) + int(reach / cell);
    const int w = hi_i - lo_i + 1, h = hi_j - lo_j + 1;
    auto index = [&](int i, int j) { return (j - lo_j) * w + (i - lo_i); };
    // A goal in sight of a camera is walked to the nearest unseen cell.
    if (blocked(gi, gj)) {
        // Looks up to 12 cells away in each direction and compares squared distances; if all of
        // those cells are blocked, the plan fails.
        int best = 1 << 30, bi = gi, bj = gj;
        for (int di = -12; di <= 12; ++di)
            for (int dj = -12; dj <= 12; ++dj)
                if (di * di + dj * dj < best && !blocked(gi + di, gj + dj)) {
                    best = di * di + dj * dj;
                    bi = gi + di, bj = gj + dj;
                }
        if (best == 1 << 30) return false;
        gi = bi, gj = bj;
    }
    // The first steps may leave the margin round a cone the walk has come too close to.
    auto passable = [&](int i, int j) { return !blocked(i, j) || std::abs(i - si) + std::abs(j - sj) <= 3; };
    std::vector<float> cost(size_t(w) * size_t(h), 1e30f);
    std::vector<int> came(size_t(w) * size_t(h), -1);
    using Node = std::pair<float, int>;
    // std::greater puts the lowest estimated total on top.
    std::priority_queue<Node, std::vector<Node>, std::greater<Node>> open;
    cost[size_t(index(si, sj))] = 0;
    open.push({0, index(si, sj)});
    const int goal = index(gi, gj);
    bool found = false;
    int expanded = 0;
    while (!open.empty() && expanded < 200000) {
        auto [f, n] = open.top();
        open.pop();
        if (n == goal) { found = true; break; }
        // The limit bounds the time one frame can spend here; reaching it counts as no way found.
        ++expanded;
        const int ci = lo_i + n % w, cj = lo_j + n / w;
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj) {
                if (!di && !dj) continue;
                const int ni = ci + di, nj = cj + dj;
                if (ni < lo_i || ni > hi_i || nj < lo_j || nj > hi_j || !passable(ni, nj)) continue;
                if (di && dj && (!passable(ci + di, cj) || !passable(ci, cj + dj))) continue;  // no corner cutting
                const int m = index(ni, nj);
                const float c = cost[size_t(n)] + ((di && dj) ? 1.4142f : 1.0f);
                // A cell can be queued several times as cheaper ways to it turn up. An outdated
                // entry does no harm when popped, because costs come from the cost array and
                // nothing improves.
                if (c >= cost[size_t(m)]) continue;
                cost[size_t(m)] = c;
                came[size_t(m)] = n;
                // Straight-line distance in cells, the same unit as the step costs of 1 and
                // 1.4142.
                const float heuristic = std::hypot(float(gi - ni), float(gj - nj));
                open.push({c + heuristic, m});
            }
        (void)f;
    }
    if (!found) return false;
    std::vector<Vec3> cells;
    // The start has cost 0, so it is never given a predecessor, and its -1 ends the walk back.
    for (int n = goal; n != -1; n = came[size_t(n)]) cells.push_back(cellCenter(lo_i + n % w, lo_j + n / w));
    std::reverse(cells.begin(), cells.end());
    // Pull the string: keep a point only where the straight line from the last kept one
    // would cross a blocked cell.
    Vec3 anchor = from;
    // When the walk begins inside a blocked cell, clearLine() fails from there, so the first cells
    // are kept one by one until the way is clear.
    for (size_t k = 1; k < cells.size(); ++k)
        if (!clearLine(anchor, cells[k])) {
            route_.push_back(cells[k - 1]);
            anchor = cells[k - 1];
        }
    route_.push_back(cells.back());
    return true;
}

// Called each frame; true only once the bot is within the given distance of the goal.
bool WalkPastCameras::walkTo(BotHands& hands, const Vec3& goal, float within) {
    const Vec3 me = hands.position();
    if (distance(flat(goal), flat(me)) <= within) {
        hands.stop();
        return true;
    }
    const double now = BotHands::now();
    // Plan again for a new goal, and when the walk has stalled for a few seconds.
    const bool stalled = now - progressAt_ > 3.0;
    // A goal that drifts by up to 0.75 keeps its route. Planning restarts both timers, so an
    // unchanged goal is planned again no sooner than 3 s later, even if the last plan failed.
    if (distance(flat(goal), flat(routeGoal_)) > 0.75f || (stalled && now - plannedAt_ > 3.0)) {
        routeGoal_ = goal;
        plannedAt_ = progressAt_ = now;
        progressFrom_ = me;
        if (!plan(me, goal)) logWarn("bot: no unseen way from ", me.x, ", ", me.z, " to ", goal.x, ", ", goal.z);
    }
    // Progress means getting more than 1 away from the last mark, so jostling on the spot still
    // counts as a stall.
    if (distance(flat(me), flat(progressFrom_)) > 1.0f) {
        progressFrom_ = me;
        progressAt_ = now;
    }
    while (next_ < route_.size() && distance(flat(route_[next_]), flat(me)) < 0.6f) ++next_;
    // An empty route from a failed plan arrives here too.
    if (next_ >= route_.size()) {
        // The last metres past the route's end: straight in, unless that is in sight.
        if (!watched(goal)) hands.steer(flat(goal - me));
        else hands.stop();
        return false;
    }
    hands.steer(flat(route_[next_] - me));
    return false;
}

}  // namespace zn
