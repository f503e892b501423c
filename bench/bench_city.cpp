// The "city step" workload run through the engine: the scene that the raw Bullet +
// DetourCrowd baseline writes with `city_raw --dump-scene`, built from colliders, rigid
// bodies, trigger volumes and navigation agents, stepped by the engine's own frame, with
// the rays cast through the engine's query and the agents re-targeted by a component.
// It prints the baseline's breakdown (same rows, same statistics, same --json keys), so
// bench/city-vs-raw can put the two side by side.
//
//   bench_city --scene FILE [--warmup N] [--steps N] [--json] [--samples FILE]
//
// Rows: physics = the physics system's step without delivery (transform sync in, Bullet
// and contact bookkeeping, write-back); triggers = delivery of trigger events to the
// volumes; rays = the ray component's casts; crowd = the navigation step plus the
// re-targeting component; total = the whole engine frame that holds the fixed step.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace zn;
using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

constexpr float kDt = 1.0f / 50.0f;
// Both pool sizes are fixed: the loader turns away a scene with other lengths. The point count is
// also the modulus in pointIndex, so its results are valid indices only for a list of exactly this
// length.
constexpr int kPointPool = 4096;
constexpr int kRayPool = 16384;

// --- the workload as the baseline writes it ------------------------------------------------

struct Box {
    // Half extents, which are doubled when they become a collider's size. The yaw is in radians,
    // as glm::angleAxis takes it.
    Vec3 center{0}, half{0};
    float yaw = 0;
};
struct Ray {
    // Direction and reach in one vector; CityRays splits it into a unit direction and a length.
    Vec3 origin{0}, displacement{0};
};
struct CityScene {
    // Bodies and triggers must equal the lengths of their lists. Rays is the number cast per step,
    // not the size of the pool, and agents is the number of walkers to create.
    int bodies = 0, triggers = 0, rays = 0, agents = 0;
    Box ground;
    std::vector<Box> buildings, boxes, volumes;
    std::vector<Vec3> points;
    std::vector<Ray> rayPool;
};

Vec3 vec3(const nlohmann::json& j) { return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()}; }

Box box(const nlohmann::json& j) {
    Box b;
    b.center = vec3(j.at("c"));
    b.half = vec3(j.at("h"));
    b.yaw = j.value("yaw", 0.0f);
    return b;
}

// Returns false with the path and the reason in the error. The scene may be partly filled by then,
// so it is of use only after a true result.
bool loadScene(const std::string& path, CityScene& s, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    // The at() and get() calls in here and in the helpers throw on a missing key or a wrong type,
    // so one handler covers every malformed field.
    try {
        const nlohmann::json j = nlohmann::json::parse(in);
        const auto& n = j.at("counts");
        s.bodies = n.at("bodies").get<int>();
        s.triggers = n.at("triggers").get<int>();
        s.rays = n.at("rays").get<int>();
        s.agents = n.at("agents").get<int>();
        s.ground = box(j.at("ground"));
        for (const auto& b : j.at("buildings")) s.buildings.push_back(box(b));
        for (const auto& b : j.at("bodies")) s.boxes.push_back(box(b));
        for (const auto& b : j.at("triggers")) s.volumes.push_back(box(b));
        for (const auto& p : j.at("points")) s.points.push_back(vec3(p));
        for (const auto& r : j.at("rays"))
            s.rayPool.push_back({{r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>()},
                                 {r.at(3).get<float>(), r.at(4).get<float>(), r.at(5).get<float>()}});
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        return false;
    }
    if (int(s.points.size()) != kPointPool || int(s.rayPool.size()) != kRayPool || int(s.boxes.size()) != s.bodies ||
        int(s.volumes.size()) != s.triggers) {
        error = path + ": counts do not match the lists (points " + std::to_string(s.points.size()) + ", rays " +
                std::to_string(s.rayPool.size()) + ")";
        return false;
    }
    return true;
}

// Agent i's k-th street point (k = 0: where it starts); the baseline's rule.
int pointIndex(int agent, int k) { return (agent * 997 + k * 4099) % kPointPool; }

// --- the components of the workload -------------------------------------------------------

// What the workload's components count, per timed step.
struct Tally {
    // Set by main before each frame and read by the components during it. As a bool it adds 0 or
    // 1, which keeps warm-up steps out of the overlap count without a branch.
    bool timed = false;
    long long overlaps = 0;  // trigger enter and stay calls: bodies inside a volume
    long long rayCasts = 0, rayHits = 0;
    double rayHitDistance = 0;
    // These two do not look at the timed flag: bad points count from the building of the scene on,
    // and retargets from the first FixedUpdate on, warm-up included.
    int retargets = 0, badPoints = 0;
    // Overwritten by each step rather than summed, so main has to read them after every frame.
    double raysMs = 0, directorMs = 0;
};
Tally gTally;

// A volume that counts the bodies inside it.
class CityVolume : public Component {
public:
    void OnTriggerEnter(Collider&) override { gTally.overlaps += gTally.timed; }
    void OnTriggerStay(Collider&) override { gTally.overlaps += gTally.timed; }
};
ZN_COMPONENT(CityVolume)

// The step's horizontal rays: step s casts rays (s * count + j) of the pool in one batch,
// in FixedUpdate, as vision and gun code cast theirs.
class CityRays : public Component {
public:
    // Borrowed from the CityScene in main, which is declared before the engine and so outlives
    // this component.
    const std::vector<Ray>* pool = nullptr;
    int count = 0;
    long long step = 0;
    std::vector<physics::RayCommand> batch;
    std::vector<RaycastHit> hits;
    void FixedUpdate() override {
        const auto t0 = Clock::now();
        batch.resize(size_t(count));
        hits.resize(size_t(count));
        for (int j = 0; j < count; ++j) {
            // The pool is used as a ring: with 500 rays a step, step 33 starts at 16500 % 16384 =
            // 116. The step is a long long, so the product is worked out in 64 bits.
            const Ray& r = (*pool)[size_t(step * count + j) % pool->size()];
            const float len = glm::length(r.displacement);
            // A displacement of (3, 0, 4) becomes direction (0.6, 0, 0.8) with a reach of 5.
            batch[size_t(j)] = {r.origin, r.displacement / len, len};
        }
        physics::raycastBatch(batch, hits);
        // A null collider marks a miss, which counts as a cast but adds nothing to the hits or the
        // distance sum.
        if (gTally.timed)
            for (const RaycastHit& h : hits) {
                ++gTally.rayCasts;
                if (h.collider) {
                    ++gTally.rayHits;
                    gTally.rayHitDistance += h.distance;
                }
            }
        // Advances in warm-up steps too, so the first timed step goes on from where the warm-up
        // left off in the pool.
        ++step;
        gTally.raysMs = msBetween(t0, Clock::now());
    }
};
ZN_COMPONENT(CityRays)

// Sends every agent on to its next street point when it is within 1 m of its target or
// has moved less than 5 cm over 100 steps.
class CityDirector : public Component {
public:
    // The position in the walkers list is the agent number that pointIndex takes, so the order
    // must not change. k is the number of the last street point tried, and lastX and lastZ hold
    // the spot from which standing still is measured.
    struct Walker {
        NavMeshAgent* agent = nullptr;
        int k = 0;
        Vec3 target{0};
        float lastX = 0, lastZ = 0;
        int stillSteps = 0;
    };
    const std::vector<Vec3>* points = nullptr;
    std::vector<Walker> walkers;

    void send(int i, bool counted) {
        Walker& w = walkers[i];
        // Moves on before trying, so a point that is refused is not asked for again at once. Agent
        // 2 with k = 1 gets point (2 * 997 + 4099) % 4096 = 1997.
        ++w.k;
        // On a refusal the target and the still count stay as they are, so a walker still near its
        // old target, or still stuck, tries the following point in the next step.
        if (!w.agent->setDestination((*points)[pointIndex(i, w.k)])) {
            ++gTally.badPoints;
            return;
        }
        // Read back from the agent, so that arrival is measured against the destination it really
        // holds and not against the point asked for.
        w.target = w.agent->destination();
        w.stillSteps = 0;
        gTally.retargets += counted;
    }
    void FixedUpdate() override {
        const auto t0 = Clock::now();
        for (int i = 0; i < int(walkers.size()); ++i) {
            Walker& w = walkers[i];
            const Vec3 p = w.agent->transform().position();
            const float dx = p.x - w.target.x, dz = p.z - w.target.z;
            const float mx = p.x - w.lastX, mz = p.z - w.lastZ;
            // Measured from the last anchor, not from the previous step. At 2 m/s a walker covers
            // 4 cm in a 0.02 s step, under the limit, but 8 cm after two steps, which moves the
            // anchor and clears the count.
            if (mx * mx + mz * mz < 0.05f * 0.05f) {
                ++w.stillSteps;
            } else {
                w.stillSteps = 0;
                w.lastX = p.x;
                w.lastZ = p.z;
            }
            // The still test fires on the 101st still step in a row, just over 2 s at 0.02 s a
            // step. Both tests ignore height.
            if (dx * dx + dz * dz < 1.0f || w.stillSteps > 100) send(i, true);
        }
        gTally.directorMs = msBetween(t0, Clock::now());
    }
};
ZN_COMPONENT(CityDirector)

// --- building the scene ----------------------------------------------------------------------

Quat yawRotation(float yaw) { return glm::angleAxis(yaw, Vec3(0, 1, 0)); }

Object* solidBox(Scene& s, const char* name, const Box& b) {
    Object* o = s.createObject(name);
    o->transform().setPosition(b.center);
    o->transform().setRotation(yawRotation(b.yaw));
    auto* c = o->addComponent<BoxCollider>();
    c->size = b.half * 2.0f;
    c->friction = 1.0f;
    return o;
}

// Navmesh settings of the baseline: 0.3/0.2 cells, a 2.0/0.6/0.9 m agent, 45 degrees,
// watershed regions 8/20, edges 12/1.3, detail 6/1; its crowd takes agents up to 0.6 m.
void baselineNavSettings(NavSystem& nav) {
    // Matches the 0.6 m radius that main gives each agent; both this and the bake settings must be
    // in place before the mesh is built.
    nav.crowdMaxAgentRadius = 0.6f;
    NavBakeSettings& b = nav.settings;
    b.partition = NavPartition::Watershed;
    b.cellSize = 0.3f;
    b.cellHeight = 0.2f;
    b.agentHeight = 2.0f;
    b.agentRadius = 0.6f;
    b.agentMaxClimb = 0.9f;
    b.agentMaxSlope = 45.0f;
    b.regionMinSize = 8;
    b.regionMergeSize = 20;
    b.edgeMaxLength = 12;
    b.edgeMaxError = 1.3f;
    b.detailSampleDistance = 6;
    b.detailSampleMaxError = 1;
}

struct Stats {
    double median = 0, p95 = 0, mean = 0, total = 0;
};
// The baseline's statistics: median, nearest-rank p95, mean, sum.
Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    s.total = std::accumulate(v.begin(), v.end(), 0.0);
    s.mean = s.total / double(v.size());
    std::sort(v.begin(), v.end());
    // An even count takes the mean of the middle two: 1, 2, 3, 4 gives 2.5.
    s.median = v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
    // Ten samples give rank ceil(9.5) = 10, which is index 9, the largest one.
    const size_t k = size_t(std::ceil(0.95 * double(v.size()))) - 1;
    s.p95 = v[std::min(k, v.size() - 1)];
    return s;
}

// Returns the exit code 2, so main can return the call itself; failures after the arguments are
// read exit with 1.
int usage(const char* why) {
    std::fprintf(stderr, "%s\nusage: bench_city --scene FILE [--warmup N] [--steps N] [--json] [--samples FILE]\n", why);
    return 2;
}

bool parseCount(const char* text, int min, int* out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    // Text left after the number, as in "12x", is refused. The range check comes before the cast,
    // so the value fits an int, and the output is untouched on failure.
    if (!end || *end || v < min || v > 1000000) return false;
    *out = int(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string scenePath, samplesPath;
    int warmup = 100, steps = 1000;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last fails its test and falls through to the
        // "unknown or incomplete" message.
        const bool hasValue = i + 1 < argc;
        if (a == "--json") json = true;
        else if (a == "--scene" && hasValue) scenePath = argv[++i];
        else if (a == "--samples" && hasValue) samplesPath = argv[++i];
        else if (a == "--warmup" && hasValue) {
            if (!parseCount(argv[++i], 0, &warmup)) return usage("--warmup takes a count");
        } else if (a == "--steps" && hasValue) {
            if (!parseCount(argv[++i], 1, &steps)) return usage("--steps takes a positive count");
        } else return usage(("unknown or incomplete argument " + a).c_str());
    }
    if (scenePath.empty()) return usage("--scene is required (write one with city_raw --dump-scene FILE)");
    CityScene sc;
    std::string error;
    if (!loadScene(scenePath, sc, error)) {
        std::fprintf(stderr, "bench_city: %s\n", error.c_str());
        return 1;
    }

    EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.headless = true;
    Engine engine(cfg);
    engine.addSystem(std::make_unique<Input>());
    addSimulationSystems(engine);
    auto* physicsSystem = engine.system<PhysicsSystem>();
    auto* nav = engine.system<NavSystem>();
    nav->cacheDir.clear();  // bake every run, as the baseline does
    baselineNavSettings(*nav);
    // An empty scene on disk gives the engine an active scene to hold the objects that are built
    // in code below.
    const std::string emptyScene = (std::filesystem::temp_directory_path() / "zn-bench-city-empty.json").string();
    std::ofstream(emptyScene) << R"({"objects": []})";
    if (!engine.scenes().loadFileNow(emptyScene, 2, &error)) {
        std::fprintf(stderr, "bench_city: %s\n", error.c_str());
        return 1;
    }
    Scene& s = *engine.scenes().active();

    const auto tScene = Clock::now();
    solidBox(s, "ground", sc.ground);
    for (const Box& b : sc.buildings) solidBox(s, "building", b);
    const auto tNav = Clock::now();
    // Runs once the ground and buildings stand but before crates, volumes and walkers exist, so
    // the mesh cannot depend on those, and the agents find a mesh when they are created.
    nav->rebuild();
    const double navMs = msBetween(tNav, Clock::now());
    physicsSystem->world().setGravity({0, -9.8f, 0});
    std::vector<Rigidbody*> bodies;
    for (const Box& b : sc.boxes) {
        Object* o = s.createObject("crate");
        o->transform().setPosition(b.center);
        o->transform().setRotation(yawRotation(b.yaw));
        auto* rb = o->addComponent<Rigidbody>();
        rb->mass = 1;
        rb->drag = 0.1f;
        rb->angularDrag = 0.1f;
        auto* c = o->addComponent<BoxCollider>();
        c->size = b.half * 2.0f;
        c->friction = 1.0f;
        bodies.push_back(rb);
    }
    for (const Box& b : sc.volumes) {
        Object* o = s.createObject("volume");
        o->transform().setPosition(b.center);
        auto* c = o->addComponent<BoxCollider>();
        c->isTrigger = true;
        c->size = b.half * 2.0f;
        o->addComponent<CityVolume>();
    }
    auto* director = s.createObject("director")->addComponent<CityDirector>();
    director->points = &sc.points;
    for (int i = 0; i < sc.agents; ++i) {
        Object* o = s.createObject("walker");
        o->transform().setPosition(sc.points[pointIndex(i, 0)]);
        auto* agent = o->addComponent<NavMeshAgent>();
        agent->speed = 2.0f;
        agent->acceleration = 8.0f;
        agent->radius = 0.6f;
        agent->height = 2.0f;
        CityDirector::Walker w;
        w.agent = agent;
        if (!agent->isOnNavMesh()) ++gTally.badPoints;
        // The still test starts from where the walker stands, so its first steps are not compared
        // with the world's origin.
        const Vec3 p = o->transform().position();
        w.lastX = p.x;
        w.lastZ = p.z;
        // Must come before send, which looks the walker up by its index. The false keeps this
        // first destination out of the retarget count.
        director->walkers.push_back(w);
        director->send(i, false);
    }
    auto* rays = s.createObject("eyes")->addComponent<CityRays>();
    rays->pool = &sc.rayPool;
    rays->count = sc.rays;
    physicsSystem->flush();
    // The mesh build lies inside the scene interval, so it is taken out here and reported on its
    // own.
    const double sceneMs = msBetween(tScene, Clock::now()) - navMs;

    std::vector<double> tPhys, tTrig, tRay, tCrowd, tTotal;
    // Room for all samples up front, so that recording them does not reallocate in the middle of
    // the run.
    for (auto* v : {&tPhys, &tTrig, &tRay, &tCrowd, &tTotal}) v->reserve(size_t(steps));
    engine.frame(0.0f);  // Start of every component: the first step below is a whole one
    for (int step = 0; step < warmup + steps; ++step) {
        // Set before the frame because the components read it while the frame runs.
        gTally.timed = step >= warmup;
        const auto t0 = Clock::now();
        engine.frame(kDt);
        const double frameMs = msBetween(t0, Clock::now());
        if (!gTally.timed) continue;
        const PhysicsSystem::StepTimes& pt = physicsSystem->lastStepTimes();
        // These times describe the latest step only, so they are collected before the next frame
        // replaces them. Delivery is left out here and gets its own row below.
        tPhys.push_back(pt.syncIn + pt.simulate + pt.syncOut);
        tTrig.push_back(pt.deliver);
        tRay.push_back(gTally.raysMs);
        // The navigation system's own step and the director component's loop are timed apart and
        // added to make one row.
        tCrowd.push_back(nav->lastStepMs() + gTally.directorMs);
        tTotal.push_back(frameMs);
    }

    int awake = 0;
    double meanY = 0;
    for (Rigidbody* rb : bodies) {
        awake += !rb->isSleeping();
        meanY += rb->transform().position().y;
    }
    // The floor of 1 avoids dividing by zero in a scene without bodies; the two ratios below guard
    // against no casts and no hits in the same way.
    meanY /= std::max<double>(1, double(bodies.size()));
    const double perStep = double(steps);
    const double hitRate = gTally.rayCasts ? double(gTally.rayHits) / double(gTally.rayCasts) : 0.0;
    const double meanHit = gTally.rayHits ? gTally.rayHitDistance / double(gTally.rayHits) : 0.0;
    const int polys = nav->mesh().polygonCount();
    const int records = physicsSystem->world().contactRecordCount();
    const Stats sp = stats(tPhys), st = stats(tTrig), sr = stats(tRay), scr = stats(tCrowd), stt = stats(tTotal);
    // Whole multiples of 300 bodies, at least 1: 900 bodies give 3, and 150 give 1.
    const int scale = std::max(1, sc.bodies / 300);
    if (json) {
        // Each entry ends in a comma, so something must follow the last one; the final printf
        // supplies the remaining keys and closes the object.
        auto js = [](const char* k, const Stats& v) {
            std::printf("\"%s\":{\"median\":%.5f,\"p95\":%.5f,\"mean\":%.5f,\"total\":%.3f},", k, v.median, v.p95, v.mean,
                        v.total);
        };
        std::printf("{\"scale\":%d,\"steps\":%d,\"warmup\":%d,", scale, steps, warmup);
        js("physics", sp);
        js("triggers", st);
        js("rays", sr);
        js("crowd", scr);
        js("total", stt);
        std::printf("\"navmesh_ms\":%.3f,\"navmesh_polys\":%d,\"scene_ms\":%.3f,\"overlaps_exact_per_step\":%.3f,"
                    "\"ray_hit_rate\":%.4f,\"ray_mean_hit_m\":%.3f,\"retargets\":%d,\"bad_points\":%d,"
                    "\"awake_bodies_end\":%d,\"contact_records_end\":%d,\"mean_body_y_end\":%.4f}\n",
                    navMs, polys, sceneMs, double(gTally.overlaps) / perStep, hitRate, meanHit, gTally.retargets,
                    gTally.badPoints, awake, records, meanY);
    } else {
        std::printf("bench_city scale=%d: bodies=%d triggers=%d rays=%d agents=%d, warmup=%d, timed steps=%d\n", scale,
                    sc.bodies, sc.triggers, sc.rays, sc.agents, warmup, steps);
        std::printf("navmesh build: %.2f ms (%d polys); scene build %.2f ms\n", navMs, polys, sceneMs);
        std::printf("%-10s %10s %10s %10s %12s\n", "part", "median ms", "p95 ms", "mean ms", "total ms");
        auto row = [](const char* k, const Stats& v) {
            std::printf("%-10s %10.4f %10.4f %10.4f %12.2f\n", k, v.median, v.p95, v.mean, v.total);
        };
        row("physics", sp);
        row("triggers", st);
        row("rays", sr);
        row("crowd", scr);
        row("total", stt);
        std::printf("per step: %.2f exact overlaps, ray hit rate %.3f (mean hit %.2f m)\n", double(gTally.overlaps) / perStep,
                    hitRate, meanHit);
        std::printf("agents re-targeted %d times, %d street points off the navmesh; awake bodies at end %d/%zu, mean body y %.3f\n",
                    gTally.retargets, gTally.badPoints, awake, bodies.size(), meanY);
        std::printf("contact records (Bullet manifolds) at end: %d\n", records);
    }
    // Written after the report, so a path that cannot be opened still leaves the results on
    // stdout, though the exit code is 1. Each array holds one value in milliseconds per timed
    // step, in step order.
    if (!samplesPath.empty()) {
        std::ofstream f(samplesPath);
        if (!f) {
            std::fprintf(stderr, "bench_city: %s cannot be written\n", samplesPath.c_str());
            return 1;
        }
        nlohmann::json out = {{"scale", scale},
                              {"ms", {{"physics", tPhys}, {"triggers", tTrig}, {"rays", tRay}, {"crowd", tCrowd}, {"total", tTotal}}}};
        f << out.dump() << "\n";
    }
    return 0;
}
