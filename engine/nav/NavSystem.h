#pragma once
// The scene's navigation: bakes a mesh from the static walkable colliders when a scene
// loads (or loads the bake cached in the data folder under the geometry's hash), places
// the agents on it and moves them every physics step.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/Worker.h"
#include "engine/nav/Crowd.h"
#include "engine/nav/NavMesh.h"

namespace zn {

class NavMeshAgent;
class NavMeshObstacle;
class Scene;

class NavSystem : public System {
public:
    NavSystem();
    ~NavSystem() override;
    const char* systemName() const override { return "Navigation"; }
    void sceneLoaded(Scene& scene) override;
    void fixedStep(float dt) override;
    void simulationStarting(float dt) override;
    void simulationFinished() override;

    static NavSystem* get();

    // Bakes from every static, enabled, navigation-static collider of the running scenes.
    void rebuild();
    // Takes geometry directly (tests, benchmarks, procedural levels).
    bool build(const NavGeometry& geometry);
    static NavGeometry gatherGeometry();

    NavMesh& mesh() { return mesh_; }
    Crowd* crowd() { return crowd_.get(); }
    NavBakeSettings settings;
    // The widest agent the crowd takes (wider ones count as this wide); taken up at the
    // next bake or load.
    float crowdMaxAgentRadius = kDefaultMaxAgentRadius;
    // Updates the crowd on a worker thread while Bullet steps. Its inputs are taken just
    // before (what FixedUpdate set) and agents are written back at the usual point after
    // contacts are delivered, so runs stay deterministic; a change made in a contact
    // callback reaches the crowd one step later than it would without the worker.
    bool crowdBesideSimulation = true;
    // Fewer agents than this update in line: handing so small a crowd to the worker costs
    // about what it saves.
    int crowdWorkerMinAgents = 16;
    // Where bakes are cached; empty for no cache.
    std::string cacheDir;
    bool lastBuildFromCache() const { return fromCache_; }
    // Time of the last step in milliseconds, for benchmarks and the developer overlay.
    double lastStepMs() const { return stepMs_; }

    void addAgent(NavMeshAgent* a);
    void removeAgent(NavMeshAgent* a);
    void place(NavMeshAgent* a);
    void addObstacle(NavMeshObstacle* o);
    void removeObstacle(NavMeshObstacle* o);

private:
    void takeUpChanges();
    void writeBack(float dt);
    NavMesh mesh_;
    std::unique_ptr<Crowd> crowd_;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshObstacle*> obstacles_;
    bool fromCache_ = false;
    double stepMs_ = 0, besideMs_ = 0;
    Worker worker_;
    bool crowdRunning_ = false;  // updating on the worker
    bool crowdUpdated_ = false;  // this step's update is done
};

// The physics and navigation systems, in frame order, for an app or a test engine.
void addSimulationSystems(class Engine& engine);

}  // namespace zn
