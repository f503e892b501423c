/*
 * Runs the game inside the test process: it writes the script to the data folder, passes a made-up
 * command line through the game's own option parser and calls runGame. The dumps and the log are
 * read back from the same folder afterwards.
 */
#include "tests/support/ScriptRun.h"

#include <fstream>

#include "app/App.h"
#include "app/Options.h"

namespace zn::test {

int ScriptRun::run(const std::string& sceneFile, const std::string& script, double seconds, bool offscreen) {
    const std::string scriptPath = dir.file("script.jsonl");
    std::ofstream(scriptPath) << script;
    std::vector<std::string> args = {"zanter", offscreen ? "--offscreen" : "--headless", "--scene-file", sceneFile,
                                     "--data-dir", dir.path(), "--script", scriptPath, "--seconds", std::to_string(seconds)};
    if (offscreen) args.push_back("--shots-only");  // the screenshots are what the test looks at
    std::vector<char*> argv;
    // These pointers lead into the strings of `args`, so nothing may be added to `args` from here
    // on.
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
    // The parser can end the run itself; its code is then returned and no game starts.
    if (r.exit) return r.exitCode;
    return runGame(o);
}

std::vector<nlohmann::json> ScriptRun::dumps() const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : readLines(dir.file("dump.jsonl"))) out.push_back(nlohmann::json::parse(line)["values"]);
    return out;
}

int ScriptRun::logCount(const std::string& text) const {
    std::ifstream in(dir.file("log.txt"));
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace zn::test
