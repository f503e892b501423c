// The scene files the game ships, by build index, and a loop that loads each of them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/SceneLoader.h"

namespace zn::test {

inline std::vector<std::pair<int, std::string>> contentScenes() {
    std::vector<std::pair<int, std::string>> out;
    static const std::regex pattern(R"((\d+)_[^/]*\.json)");
    for (auto& e : std::filesystem::directory_iterator(ZN_SOURCE_DIR "/content/scenes")) {
        std::smatch m;
        const std::string file = e.path().filename().string();
        if (std::regex_match(file, m, pattern)) out.emplace_back(std::stoi(m[1]), e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Loads every shipped scene in build order and hands it on; a scene that fails to load is a
// test failure naming its file and the loader's message. Failures inside `use` carry the
// scene's path.
inline void forEachContentScene(const std::function<void(const std::string& path, const Scene& scene)>& use) {
    const auto scenes = contentScenes();
    ASSERT_FALSE(scenes.empty()) << "no scene files under content/scenes";
    for (const auto& [index, path] : scenes) {
        SCOPED_TRACE(path);
        std::unique_ptr<Scene> scene;
        try {
            scene = loadSceneFile(path, index);
        } catch (const LoadError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        use(path, *scene);
    }
}

}  // namespace zn::test
