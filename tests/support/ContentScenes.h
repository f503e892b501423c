// The scene files the game ships, by build index.
#pragma once

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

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

}  // namespace zn::test
