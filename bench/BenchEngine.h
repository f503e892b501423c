#pragma once
// A headless engine with one scene loaded from JSON text, for benchmarks that build their
// objects in code.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/Options.h"
#include "app/Platform.h"
#include "engine/core/Engine.h"

namespace zn::bench {

inline std::unique_ptr<Engine> headlessEngine(const std::string& sceneJson = R"({"objects": []})") {
    EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.headless = true;
    auto e = std::make_unique<Engine>(cfg);
    const std::string path = (std::filesystem::temp_directory_path() / "zn-bench-scene.json").string();
    std::ofstream(path) << sceneJson;
    std::string err;
    if (!e->scenes().loadFileNow(path, 2, &err)) throw std::runtime_error(err);
    return e;
}

// A headless engine with the game's platform systems (store, input, physics, navigation,
// UI, services) on `dataDir` and the build list scanned, as `zanter --headless` makes it.
inline std::unique_ptr<Engine> platformEngine(const std::string& dataDir) {
    EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.dataDir = dataDir;
    cfg.headless = true;
    auto e = std::make_unique<Engine>(cfg);
    Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.contentDir = cfg.contentDir;
    addPlatformSystems(*e, o);
    e->scenes().scanBuildList(cfg.contentDir + "/scenes");
    return e;
}

}  // namespace zn::bench
