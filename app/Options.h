#pragma once
// The command line: the contract every test, bot and benchmark uses.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zn {

struct Options {
    bool headless = false;
    bool offscreen = false;            // headless timing, but rendered into an offscreen GL surface
    bool drawOnlyScreenshots = false;  // offscreen: draw only the frames a screenshot saves
    std::optional<int> scene;          // start build index (default 0)
    std::string sceneFile;             // play this file as build index `scene` (default 2)
    int fps = 60;                      // headless: every frame advances real time by 1/fps
    std::optional<double> seconds;     // stop after this much real time
    std::string dataDir;
    uint64_t seed = 1;
    std::string script;
    bool bot = false;
    std::string ads;                   // fill | nofill | flaky; empty: from settings
    std::string clock;                 // ISO 8601 start of the calendar clock; empty: the device clock
    std::string contentDir;
    bool verbose = false;
    std::optional<bool> online;        // --online / --offline: internet reachability forced

    // `zanter notifications`
    bool notificationsCommand = false;

    // `zanter prefs ...`
    bool prefsCommand = false;
    std::vector<std::string> prefsArgs;
    bool prefsText = false;

    // `zanter format-content ...`
    bool formatCommand = false;
    bool formatCheck = false;
    std::vector<std::string> formatFiles;
};

struct ParseResult {
    bool ok = true;
    bool exit = false;  // --help and the like: print `message` and stop
    int exitCode = 0;
    std::string message;
};

ParseResult parseOptions(int argc, char** argv, Options& out);
std::string defaultDataDir();

}  // namespace zn
