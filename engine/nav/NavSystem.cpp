/*
 * Bakes walkable scene colliders into a mesh, or reads the bake from a cache, then runs a crowd on
 * it and copies the result into agent transforms. In a step, simulationStarting hands the crowd
 * its inputs and starts the update on the worker, simulationFinished waits for it, and fixedStep
 * writes positions back, running the update itself if the worker did not. crowdRunning_ and
 * crowdUpdated_ carry that state between the calls. Agents and obstacles are held as bare
 * pointers, so they must be removed before they are destroyed.
 */
#include "engine/nav/NavSystem.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavCache.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace zn {

NavSystem::NavSystem() = default;

// The wait keeps the worker from using the crowd while it is torn down. Components that outlive
// the system have their flags cleared, so a later OnDisable or OnDestroy does not ask for removal.
NavSystem::~NavSystem() {
    worker_.wait();
    for (NavMeshAgent* a : agents_) {
        a->registered_ = false;
        a->handle_ = -1;
    }
    for (NavMeshObstacle* o : obstacles_) o->registered_ = false;
}

NavSystem* NavSystem::get() {
    if (!Engine::exists()) return nullptr;
    NavSystem* s = Engine::current().system<NavSystem>();
    static bool warned = false;
    if (!s && !warned) {
        warned = true;
        logWarn("navigation: this engine has no navigation system; agents stand still");
    }
    return s;
}

void addSimulationSystems(Engine& engine) {
    engine.addSystem(std::make_unique<PhysicsSystem>());
    auto* nav = engine.addSystem(std::make_unique<NavSystem>());
    nav->cacheDir = engine.config().dataDir.empty() ? std::string() : engine.config().dataDir + "/navcache";
}

NavGeometry NavSystem::gatherGeometry() {
    NavGeometry g;
    if (!Engine::exists()) return g;
    Engine::current().scenes().forEachScene([&g](Scene& s) {
        for (Collider* c : s.findComponents<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger || !c->navigationStatic) continue;
            if (c->object().getComponentInParent<Rigidbody>()) continue;  // moves: not scenery
            const Shape sh = c->scaledShape();
            const Transform& t = c->transform();
            const Quat rot = t.rotation();
            const Vec3 center = t.position() + rot * sh.center;
            switch (sh.type) {
                case ShapeType::Box: g.addBox(center, rot * sh.rotation, sh.halfExtents); break;
                case ShapeType::Sphere: g.addBox(center, rot, Vec3(sh.radius)); break;
                case ShapeType::Capsule: {
                    Vec3 h(sh.radius);
                    // The long axis takes half the height and the other two the radius: radius
                    // 0.5, height 2 and direction 1 give half extents 0.5, 1, 0.5. The clamp keeps
                    // the index within the three components.
                    h[std::clamp(sh.direction, 0, 2)] = sh.height * 0.5f;
                    g.addBox(center, rot, h);
                    break;
                }
                case ShapeType::Mesh: {
                    if (!sh.mesh) break;
                    std::vector<Vec3> world;
                    // Scale comes first, then the centre offset, then rotation and position, so
                    // the offset is rotated but not scaled here.
                    for (const Vec3& v : sh.mesh->vertices) world.push_back(t.position() + rot * (v * sh.meshScale + sh.center));
                    g.addMesh(world, sh.mesh->indices);
                    break;
                }
            }
        }
    });
    return g;
}

bool NavSystem::build(const NavGeometry& g) {
    worker_.wait();  // the crowd is about to be replaced
    // An update finished for the old crowd must not count for the new one, or fixedStep would skip
    // its first update.
    crowdRunning_ = crowdUpdated_ = false;
    fromCache_ = false;
    std::string error;
    bool ok = false;
    std::string cacheFile;
    const uint64_t source = navCacheSource(g, settings);
    if (!cacheDir.empty() && !g.empty()) {
        // The name comes from the geometry alone, while source also takes in the settings and goes
        // to both the cache read and the write.
        cacheFile = cacheDir + "/navmesh-" + std::to_string(g.hash()) + ".bin";
        const NavCacheRead read = readNavCache(cacheFile, source, mesh_, &error);
        ok = fromCache_ = read == NavCacheRead::Loaded;
        if (read == NavCacheRead::Rejected) logWarn("navigation: cached navmesh ", cacheFile, " rejected (", error, "); baking it again");
    }
    if (!ok) {
        ok = mesh_.bake(g, settings, &error);
        if (!ok && !g.empty()) logWarn("navigation: no navmesh for this scene: ", error);
        if (ok && !cacheFile.empty() && !writeNavCache(cacheFile, source, mesh_.data(), &error))
            logWarn("navigation: cannot cache the navmesh: ", error);
    }
    // Room for twice the present agents, at least 128: 40 agents give 128, 100 give 200. The crowd
    // is made even after a failed bake; place then returns early because the mesh is not ready.
    crowd_ = std::make_unique<Crowd>(mesh_, std::max<int>(128, int(agents_.size()) * 2), crowdMaxAgentRadius);
    for (NavMeshAgent* a : agents_) {
        // Old handles belong to the replaced crowd, and place skips an agent that still has one.
        a->handle_ = -1;
        place(a);
    }
    return ok;
}

void NavSystem::rebuild() { build(gatherGeometry()); }

// Gathers all scenes again, not just the one that loaded, since one mesh covers them together.
void NavSystem::sceneLoaded(Scene&) { rebuild(); }

void NavSystem::addAgent(NavMeshAgent* a) {
    if (a->registered_) return;
    a->registered_ = true;
    agents_.push_back(a);
    place(a);
}

void NavSystem::removeAgent(NavMeshAgent* a) {
    if (!a->registered_) return;
    if (crowd_ && a->handle_ >= 0) crowd_->remove(a->handle_);
    a->handle_ = -1;
    a->registered_ = false;
    std::erase(agents_, a);
}

void NavSystem::addObstacle(NavMeshObstacle* o) {
    if (o->registered_) return;
    o->registered_ = true;
    obstacles_.push_back(o);
}

void NavSystem::removeObstacle(NavMeshObstacle* o) {
    if (!o->registered_) return;
    o->registered_ = false;
    std::erase(obstacles_, o);
}

void NavSystem::place(NavMeshAgent* a) {
    if (!crowd_ || !mesh_.ready() || a->handle_ >= 0) return;
    CrowdAgentSettings s;
    s.radius = a->radius;
    s.height = a->height;
    s.speed = a->isStopped ? 0 : a->speed;
    s.acceleration = a->acceleration;
    s.stoppingDistance = a->stoppingDistance;
    s.avoidOthers = a->avoidOthers;
    a->handle_ = crowd_->add(a->transform().position(), s);
    if (a->handle_ < 0) {
        if (!a->warnedOffMesh_)
            logWarn("navigation: NavMeshAgent on \"", a->object().name, "\" is not near the navigation mesh; it stays put");
        a->warnedOffMesh_ = true;
        return;
    }
    // For a stopped agent this records 0, which differs from a non-zero speed, so the next
    // takeUpChanges applies the settings again with the halting acceleration.
    a->appliedSpeed_ = s.speed;
    a->appliedAccel_ = s.acceleration;
    a->appliedStop_ = s.stoppingDistance;
    a->appliedRadius_ = s.radius;
    a->appliedStopped_ = a->isStopped;
    a->appliedAvoid_ = a->avoidOthers;
    a->meshVersion_ = mesh_.version();
    a->lastWritten_ = crowd_->position(a->handle_) - Vec3(0, settings.cellHeight, 0);
    a->transform().setPosition(a->lastWritten_);
    // Plans a destination set before placement, and plans again after a rebuild has replaced the
    // crowd.
    if (a->wantsPath_) crowd_->setDestination(a->handle_, a->destination_);
}

namespace {
double msSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}
}  // namespace

void NavSystem::simulationStarting(float dt) {
    // The lower bound of 1 keeps an empty crowd off the worker even if the minimum is set to 0.
    if (!crowdBesideSimulation || !crowd_ || !mesh_.ready() || int(agents_.size()) < std::max(1, crowdWorkerMinAgents))
        return;
    const auto start = std::chrono::steady_clock::now();
    takeUpChanges();
    Crowd* crowd = crowd_.get();
    // The task holds the crowd pointer and dt but no components; build and the destructor wait for
    // it before that crowd goes away.
    worker_.start([crowd, dt] { crowd->update(dt); });
    crowdRunning_ = true;
    besideMs_ = msSince(start);
}

void NavSystem::simulationFinished() {
    if (!crowdRunning_) return;
    const auto start = std::chrono::steady_clock::now();
    worker_.wait();
    crowdRunning_ = false;
    crowdUpdated_ = true;
    besideMs_ += msSince(start);
}

void NavSystem::fixedStep(float dt) {
    simulationFinished();  // in case the physics step ended without saying so
    const auto start = std::chrono::steady_clock::now();
    if (crowd_ && mesh_.ready()) {
        // Changes since the crowd's inputs were taken (contact callbacks moving an agent,
        // new settings) are taken up now; a moved agent is placed where it was put.
        takeUpChanges();
        // Skipped when the worker already did this step's update, otherwise the crowd would move
        // twice in one step.
        if (!crowdUpdated_) crowd_->update(dt);
        writeBack(dt);
    }
    crowdUpdated_ = false;
    stepMs_ = besideMs_ + msSince(start);
    besideMs_ = 0;
}

void NavSystem::takeUpChanges() {
    std::vector<CrowdBody> bodies;
    bodies.reserve(obstacles_.size());
    for (NavMeshObstacle* o : obstacles_) {
        // A character knocked out or dead has its body capsule switched off: walked over.
        if (auto* body = o->object().getComponent<CapsuleCollider>(); body && !body->enabled()) continue;
        bodies.push_back({o->transform().position(), std::max(0.0f, o->radius), std::max(0.0f, o->height)});
    }
    crowd_->setBodies(std::move(bodies));
    for (NavMeshAgent* a : agents_) {
        if (a->handle_ < 0) {
            continue;
        }
        // Settings changed by code, and transforms moved by code (a warp).
        if (a->speed != a->appliedSpeed_ || a->acceleration != a->appliedAccel_ || a->stoppingDistance != a->appliedStop_ ||
            a->radius != a->appliedRadius_ || a->isStopped != a->appliedStopped_ || a->avoidOthers != a->appliedAvoid_) {
            // Starting from the crowd's own copy keeps the height, which is taken from the agent
            // only in place.
            CrowdAgentSettings s = crowd_->settings(a->handle_);
            s.speed = a->isStopped ? 0 : std::max(0.0f, a->speed);
            s.acceleration = a->isStopped ? 1000.0f : a->acceleration;  // a stopped agent halts at once
            s.stoppingDistance = a->stoppingDistance;
            s.radius = a->radius;
            s.avoidOthers = a->avoidOthers;
            crowd_->setSettings(a->handle_, s);
            a->appliedSpeed_ = a->speed;
            a->appliedAccel_ = a->acceleration;
            a->appliedStop_ = a->stoppingDistance;
            a->appliedRadius_ = a->radius;
            a->appliedStopped_ = a->isStopped;
            a->appliedAvoid_ = a->avoidOthers;
        }
        const Vec3 now = a->transform().position();
        const Vec3 d = now - a->lastWritten_;
        // Sideways moves of more than 0.01 count: 0.02 gives 0.0004 and warps, 0.005 gives
        // 0.000025 and does not. A change of height alone is ignored.
        if (d.x * d.x + d.z * d.z > 1e-4f) crowd_->warp(a->handle_, now);
    }
}

void NavSystem::writeBack(float dt) {
    for (NavMeshAgent* a : agents_) {
        if (a->handle_ < 0) continue;
        Transform& t = a->transform();
        // The mesh surface lies one cell above the ground it was baked from: feet go on
        // the ground, not on the mesh.
        const Vec3 p = crowd_->position(a->handle_) - Vec3(0, settings.cellHeight, 0);
        t.setPosition(p);
        // Read back instead of using p, so rounding inside the transform is not later taken for a
        // move by code.
        a->lastWritten_ = t.position();
        const Vec3 v = crowd_->velocity(a->handle_);
        if (a->updateRotation && v.x * v.x + v.z * v.z > 0.01f) {
            const float want = std::atan2(v.x, v.z) * kRad2Deg;
            const float have = t.eulerAngles().y;
            // At 120 degrees per second and a step of 0.02 s the turn is at most 2.4 degrees; a
            // velocity along +x wants a yaw of 90.
            const float turn = std::clamp(deltaAngle(have, want), -a->angularSpeed * dt, a->angularSpeed * dt);
            t.setRotation(eulerDegrees({0, have + turn, 0}));
        }
    }
}

}  // namespace zn
