#include "tests/support/EngineFixture.h"

#include <fstream>
#include <random>

#include "engine/data/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/storage/Prefs.h"

namespace zn::test {

TempDir::TempDir() {
    std::random_device rd;
    path_ = (std::filesystem::temp_directory_path() / ("zn-test-" + std::to_string(rd()) + std::to_string(rd()))).string();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    EngineConfig cfg;
    cfg.contentDir = ZN_SOURCE_DIR "/content";
    cfg.dataDir = dir.path();
    cfg.headless = true;
    engine = std::make_unique<Engine>(cfg);
    engine->addSystem(std::make_unique<Prefs>(dir.path()));
    engine->addSystem(std::make_unique<Analytics>(dir.path()));
    engine->addSystem(std::make_unique<Input>());
    loadText(R"({"name": "empty", "objects": []})");
}

void EngineTest::TearDown() { engine.reset(); }

void EngineTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
}

Scene& EngineTest::loadText(const std::string& json, int buildIndex) {
    const std::string path = dir.file("scene_" + std::to_string(buildIndex) + ".json");
    std::ofstream(path) << json;
    std::string error;
    // A scene written in a test holds only what the test exercises: required references
    // it leaves empty are listed on the scene, not failed. The game's own scenes are
    // checked in full by the content test.
    setMissingRequiredPolicy(MissingRequired::Warn);
    const bool loaded = engine->scenes().loadFileNow(path, buildIndex, &error);
    setMissingRequiredPolicy(MissingRequired::Fail);
    EXPECT_TRUE(loaded) << error;
    return *engine->scenes().active();
}

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace zn::test
