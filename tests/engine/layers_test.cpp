// The layers of ARCHITECTURE.md as a build fact: every include in the tree runs down the
// table, never up or sideways, and only the engine names third-party headers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace zn::test {
namespace {

namespace fs = std::filesystem;

// Each module and the modules it may include (besides itself). Keep in step with ARCHITECTURE.md.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"engine/core", {}},
    {"engine/data", {"engine/core"}},
    {"engine/storage", {"engine/core"}},
    {"engine/physics", {"engine/core"}},
    {"engine/anim", {"engine/core"}},
    {"engine/audio", {"engine/core"}},
    {"engine/render", {"engine/core"}},
    {"engine/input", {"engine/core"}},
    {"engine/nav", {"engine/core", "engine/physics"}},
    {"engine/ui", {"engine/core", "engine/input", "engine/render"}},
    {"engine/services", {"engine/core", "engine/data", "engine/ui"}},
};

// Folders above the engine: what they may include, by prefix.
const std::map<std::string, std::set<std::string>> kAllowedAbove = {
    {"packages", {"engine/", "packages/"}},
    {"game", {"engine/", "packages/", "game/"}},
    {"app", {"engine/", "packages/", "game/", "app/"}},
};

// Takes the first two folders of a path as its module. A file directly under one folder gives that
// folder, "engine/Foo.h" -> "engine", and a bare file name comes back whole. Neither is a key of
// kAllowed, so such paths fail the layer check and do not slip through.
std::string moduleOf(const std::string& path) {  // "engine/core/Scene.h" -> "engine/core"
    const auto first = path.find('/');
    if (first == std::string::npos) return path;
    const auto second = path.find('/', first + 1);
    return second == std::string::npos ? path.substr(0, first) : path.substr(0, second);
}

// file is relative to the source root, because moduleOf expects the top folder first. line counts
// from 1 for the failure messages, and angled tells <...> from "...".
struct Include {
    std::string file;
    int line;
    std::string target;
    bool angled;
};

// Reads the sources as plain text without a preprocessor, so includes inside #if branches count
// too, whichever platform is being built.
std::vector<Include> includesUnder(const fs::path& root, const std::string& folder) {
    // Group 1 is the opening delimiter and group 2 the path. The anchor at the line start leaves
    // out directives commented out with //.
    static const std::regex pattern(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    for (auto& e : fs::recursive_directory_iterator(root / folder)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, pattern))
                found.push_back({fs::relative(e.path(), root).string(), n, m[2], m[1] == "<"});
        }
    }
    return found;
}

bool allowedAbove(const std::string& folder, const std::string& target) {
    // rfind from position 0 can match at the start alone, which makes this a starts-with test. The
    // prefixes end in a slash, so "game/" does not admit "gameplay/x.h".
    for (const std::string& prefix : kAllowedAbove.at(folder))
        if (target.rfind(prefix, 0) == 0) return true;
    return false;
}

TEST(Layers, EngineModulesIncludeOnlyTheModulesBelowThem) {
    const fs::path root = ZN_SOURCE_DIR;
    for (const Include& inc : includesUnder(root, "engine")) {
        if (inc.angled) continue;
        const std::string from = moduleOf(inc.file), to = moduleOf(inc.target);
        // Stops at a folder that has no row, before at(from) below would throw. A new engine
        // module needs its row in kAllowed first.
        ASSERT_TRUE(kAllowed.count(from)) << inc.file << ": engine module " << from << " is not in the layer table";
        if (from == to) continue;
        // An upward include fails here as well: "game/x.h" gives the module "game", which no row
        // lists.
        EXPECT_TRUE(kAllowed.at(from).count(to))
            << inc.file << ":" << inc.line << ": " << from << " may not include " << inc.target;
    }
}

TEST(Layers, PackagesGameAndAppIncludeDownwardsAndNoThirdPartyHeaders) {
    const fs::path root = ZN_SOURCE_DIR;
    // The standard library's headers, glm (the engine's math types) and, for the app's
    // command line, CLI11.
    static const std::regex standard(R"(^[a-z_]+$|^glm/)"), appOnly(R"(^CLI/)");
    for (const auto& [folder, allowed] : kAllowedAbove) {
        for (const Include& inc : includesUnder(root, folder)) {
            if (inc.angled) {
                // The first pattern takes bare lower-case names such as vector or type_traits.
                // <stdint.h> fails on its dot, so <cstdint> has to be used.
                const bool ok = std::regex_search(inc.target, standard) ||
                                (folder == "app" && std::regex_search(inc.target, appOnly));
                EXPECT_TRUE(ok)
                        << inc.file << ":" << inc.line << ": <" << inc.target << "> belongs behind the engine";
                continue;
            }
            // Quoted includes must be written from the source root: "Scene.h" without a folder
            // matches no prefix.
            EXPECT_TRUE(allowedAbove(folder, inc.target))
                << inc.file << ":" << inc.line << ": " << folder << " may not include " << inc.target;
        }
    }
}

}  // namespace
}  // namespace zn::test
