#pragma once
// A headless engine with an empty running scene, for tests that build objects in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace zn::test {

// A fresh folder under the system temp dir, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs frames of `dt` real seconds each.
    void frames(int n, float dt = 1.0f / 60.0f);
    // Loads scene JSON text as the active scene; required references it leaves empty
    // are listed on the scene (Scene::missingReferences), not failed.
    Scene& loadText(const std::string& json, int buildIndex = 2);
    Scene& scene() { return *engine->scenes().active(); }

    TempDir dir;
    std::unique_ptr<Engine> engine;
};

// Reads a JSON Lines file into one string per line.
std::vector<std::string> readLines(const std::string& path);

}  // namespace zn::test
