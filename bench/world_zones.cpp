// The showcase street, headless, filled to a level's load of set pieces: 20 fuse boxes,
// 40 trigger zones and 30 route followers (traffic cars looping lanes that run through
// the zones, so zones fire as they pass). Per-frame and per-fixed-step CPU cost, median
// and worst of 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/Options.h"
#include "bench/BenchFrames.h"
#include "app/Platform.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/world/FollowList.h"
#include "game/world/PropHealth.h"
#include "game/world/PointPanelZone.h"

namespace {

using nlohmann::json;

// Props and zones are topped up to these totals, counting what the scene already has. The
// followers are all added on top of the scene's own.
constexpr int kProps = 20, kZones = 40, kFollowers = 30;

// The showcase scene plus the extra pieces, written next to the benchmark's data.
std::string streetScene(const std::string& dir) {
    json scene = json::parse(std::ifstream(ZN_SOURCE_DIR "/content/scenes/showcase_world.json"));
    // A reference into `scene`, so everything pushed here is in the text dumped at the end.
    json& objects = scene["objects"];
    // Counts by template name among the top-level objects only; an object without a template reads
    // as "" and matches nothing.
    auto count = [&](const char* type) {
        int n = 0;
        for (const json& o : objects) {
            const std::string t = o.value("template", "");
            if ((std::string(type) == "PropHealth" && t == "fuse_box") ||
                (std::string(type) == "FollowList" && t == "traffic_car"))
                ++n;
        }
        return n;
    };
    // Starting at the existing count makes the loop add just the shortfall, and nothing if there
    // are enough. Odd boxes stand at x = 8.75 and even ones at -8.75, turned opposite ways; box 10
    // is at z = 152 + 70 = 222.
    for (int i = count("PropHealth"); i < kProps; ++i)
        objects.push_back({{"template", "fuse_box"}, {"id", "bench_fuse" + std::to_string(i)},
                           {"position", {i % 2 ? 8.75 : -8.75, 0.16, 152 + 7 * i}}, {"rotation", {0, i % 2 ? -90 : 90, 0}},
                           {"override", {{"PropHealth", {{"gameManager", "gm"}}}}}});
    // Six lanes of five cars; each lane is a long loop of four markers.
    const int lanes = 6, perLane = kFollowers / lanes;
    for (int lane = 0; lane < lanes; ++lane) {
        // Lanes start at x = -5.4, -3.3, -1.2, 0.9, 3.0 and 5.1. Each returns 1.2 to the side of
        // its start, which leaves 0.9 to the next lane.
        const double x = -5.4 + 2.1 * lane;
        json route = {{"name", "bench_lane" + std::to_string(lane)}, {"children", json::array()}};
        const double corners[4][2] = {{x, 155}, {x, 300}, {x + 1.2, 300}, {x + 1.2, 155}};
        for (int c = 0; c < 4; ++c)
            route["children"].push_back({{"template", "route_marker"},
                                         {"id", "bench_rp" + std::to_string(lane) + "_" + std::to_string(c)},
                                         {"position", {corners[c][0], 0, corners[c][1]}}});
        objects.push_back(route);
        for (int k = 0; k < perLane; ++k) {
            // The cars name their markers by id, so these strings must be built exactly as the
            // marker ids above, and in corner order.
            json targets = json::array();
            for (int c = 0; c < 4; ++c) targets.push_back("bench_rp" + std::to_string(lane) + "_" + std::to_string(c));
            // The five cars of a lane start at z = 160, 188, 216, 244 and 272, all on the first
            // leg between 155 and 300. Numbering by lane * perLane + k keeps ids unique: car 3 of
            // lane 2 is bench_car13. The "Traffic" tag is one the zones below list as an
            // activator.
            objects.push_back({{"template", "traffic_car"}, {"id", "bench_car" + std::to_string(lane * perLane + k)},
                               {"tag", "Traffic"}, {"position", {x, 0, 160 + 28 * k}},
                               {"override", {{"FollowList", {{"Targets", targets}, {"speed", 8}}}}}});
        }
    }
    int zones = 0;
    // rfind with position 0 is a prefix test, so every template whose name starts with
    // briefing_zone counts.
    for (const json& o : objects)
        if (o.value("template", "").rfind("briefing_zone", 0) == 0) ++zones;
    for (int i = zones; i < kZones; ++i) {
        const std::string id = "bench_zone" + std::to_string(i);
        // Each added zone gets a light of its own to switch, which gives the benchmark a visible
        // sign that the zone fired. It is looked up later by this name.
        objects.push_back({{"id", id + "_light"}, {"name", id + "_light"}, {"position", {0, 4, 155 + 3.5 * i}},
                           {"components", {{{"type", "Light"}, {"intensity", 1}, {"range", 4}}}}});
        // i % 6 puts the zone on the first leg of one of the six lanes: zone 8 is at x = -1.2, z =
        // 183. The last, zone 39, is at z = 291.5, still short of the turn at 300. The box reaches
        // 0.9 to either side, so the lane's return line, 1.2 away, runs outside it. Entering
        // disables the light and leaving enables it.
        objects.push_back(
            {{"id", id}, {"name", id}, {"position", {-5.4 + 2.1 * (i % 6), 0, 155 + 3.5 * i}},
             {"components",
              {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {1.8, 2, 2.5}}},
               {{"type", "TriggerActionScript"}, {"gameManager", "gm"}, {"activatorTags", {"Traffic", "Player"}},
                {"triggerEnterActionObjects", {id + "_light"}}, {"trtriggerEnterActionList", {"Disable"}},
                {"triggerExitActionObjects", {id + "_light"}}, {"trtriggerExitActionList", {"Enable"}}}}}});
    }
    const std::string path = dir + "/street.json";
    // The directory must exist before the stream opens, since ofstream does not create one.
    std::filesystem::create_directories(dir);
    std::ofstream(path) << scene.dump();
    return path;
}

void BM_WorldStreetFrames(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path() / "zn-bench-world-zones";
    zn::EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.dataDir = dir;
    cfg.headless = true;
    auto engine = std::make_unique<zn::Engine>(cfg);
    zn::Options o;
    o.headless = true;
    o.dataDir = dir;
    o.contentDir = cfg.contentDir;
    zn::addPlatformSystems(*engine, o);
    std::string err;
    if (!engine->scenes().loadFileNow(streetScene(dir), 2, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    zn::Scene& s = *engine->scenes().active();
    // These counters come from the loaded scene rather than the constants, so they show what was
    // really there during the run.
    state.counters["props"] = double(s.findComponents<zn::PropHealth>().size());
    state.counters["zones"] = double(s.findComponents<zn::PointPanelZone>(true).size());
    state.counters["followers"] = double(s.findComponents<zn::FollowList>().size());
    for (int i = 0; i < 240; ++i) engine->frame(1 / 60.f);  // past the opening: cars on their loops
    std::vector<zn::Object*> zoneLights;
    // Zones that came with the scene have no bench_ light, so their numbers find nothing and are
    // passed over. Searching here keeps the lookups out of the measured frames.
    for (int i = 0; i < kZones; ++i)
        if (zn::Object* l = s.find("bench_zone" + std::to_string(i) + "_light", true)) zoneLights.push_back(l);
    int carsInZones = 0;  // zone lights a passing car had switched off, summed over the frames
    const int frames = 600;
    zn::bench::measureFrames(*engine, state, frames, [&] {
        for (zn::Object* l : zoneLights) carsInZones += l->activeSelf() ? 0 : 1;
    });
    // An average: a sum of 1800 over 600 frames reads as 3 lights off at a time. Zero would mean
    // that no added zone was seen occupied.
    state.counters["zone_lights_off_per_frame"] = double(carsInZones) / double(frames);
}
BENCHMARK(BM_WorldStreetFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
