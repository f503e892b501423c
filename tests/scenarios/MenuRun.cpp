/*
 * Plays a scene by building a command line, parsing it as the program would and calling runGame in
 * the test's own process. Preparation comes first: values written through the store and, if
 * wanted, a content folder made of links to the real one. The run and the readers meet in the data
 * folder, where the readers parse the files afresh at each call, so they are of use after run().
 */
#include "tests/scenarios/MenuRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/Options.h"

namespace zn::test {

namespace fs = std::filesystem;

MenuRun::MenuRun() = default;

Prefs& MenuRun::store() {
    // Opened on first use. After a run this opens the folder again, so a test can read what the
    // game saved.
    if (!store_) store_ = std::make_unique<Prefs>(dir_.path());
    return *store_;
}

void MenuRun::makeOwnContent() {
    // Creating a link that already exists throws, so the links are made once. "scenes" is a real
    // folder, which lets its files be chosen singly.
    if (ownContent_) return;
    const fs::path real = fs::path(ZN_SOURCE_DIR) / "content";
    for (const char* part : {"templates", "animators", "sprites", "settings.json"})
        fs::create_directory_symlink(real / part, fs::path(content_.path()) / part);
    fs::create_directories(fs::path(content_.path()) / "scenes");
    ownContent_ = true;
}

void MenuRun::onlyScenes(const std::vector<std::string>& sceneFiles) {
    makeOwnContent();
    const fs::path real = fs::path(ZN_SOURCE_DIR) / "content" / "scenes";
    for (const std::string& f : sceneFiles) fs::create_symlink(real / f, fs::path(content_.path()) / "scenes" / f);
}

void MenuRun::addStandInScenes(std::vector<int> buildIndices) {
    // Links the menu at each call, so a second call on the same object would throw on the existing
    // link.
    onlyScenes({"1_menu.json"});
    for (int i : buildIndices)
        std::ofstream(content_.file("scenes/" + std::to_string(i) + "_standin.json"))
            << R"({"name": "Stand-in )" << i << R"(", "objects": [{"name": "StandIn"}]})";
}

int MenuRun::run(const std::string& script, std::vector<std::string> extra, int scene, double seconds) {
    // Closes the test's store before the game uses the same folder.
    store_.reset();
    const std::string scriptPath = dir_.file("script.jsonl");
    std::ofstream(scriptPath) << script << "\n";
    std::vector<std::string> args = {"zanter", "--headless", "--scene", std::to_string(scene), "--data-dir", dir_.path(),
                                     "--script", scriptPath, "--seconds", std::to_string(seconds)};
    if (ownContent_) {
        args.push_back("--content");
        args.push_back(content_.path());
    }
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which must not grow or change from here on.
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
    if (r.exit) return r.exitCode;
    return runGame(o);
}

std::vector<nlohmann::json> MenuRun::lines(const char* file) const {
    std::vector<nlohmann::json> out;
    for (auto& l : readLines(dir_.file(file))) out.push_back(nlohmann::json::parse(l));
    return out;
}

std::vector<nlohmann::json> MenuRun::dumps() const {
    std::vector<nlohmann::json> out;
    for (auto& l : lines("dump.jsonl")) out.push_back(l["values"]);
    return out;
}

std::vector<std::string> MenuRun::analytics(const std::string& event) const {
    std::vector<std::string> out;
    for (auto& e : lines("analytics.jsonl"))
        if (event.empty() || e["event"] == event)
            out.push_back(e["event"].get<std::string>() + " " + e["param"].get<std::string>() + " " + e["value"].get<std::string>());
    return out;
}

std::vector<int> MenuRun::adPlacements(const std::string& call) const {
    std::vector<int> out;
    // A placement that is not a number is skipped, as get<int>() would throw on it.
    for (auto& e : lines("ads.jsonl"))
        if (e["call"] == call && e["placement"].is_number()) out.push_back(e["placement"].get<int>());
    return out;
}

std::string MenuRun::log() const {
    std::ifstream in(dir_.file("log.txt"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int MenuRun::logCount(const std::string& text) const {
    int n = 0;
    std::istringstream in(log());
    std::string line;
    while (std::getline(in, line)) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace zn::test
