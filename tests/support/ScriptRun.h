#pragma once
// One run of the game through the headless runner: a scene file, a script of timed
// commands, then what the run left in its data folder (the dumps in script order, the
// log). Scenario tests read a window's worth of behaviour from these.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace zn::test {

class ScriptRun {
public:
    // Runs `sceneFile` (a path under the source tree's content folder when relative) for
    // up to `seconds`; `offscreen` renders so screenshots work. Returns the exit status.
    int run(const std::string& sceneFile, const std::string& script, double seconds, bool offscreen = false);

    // The "values" of each dump line, in script order.
    std::vector<nlohmann::json> dumps() const;
    // Lines of the run's log containing `text`.
    int logCount(const std::string& text) const;
    std::string file(const std::string& name) const { return dir.file(name); }

    TempDir dir;
};

// The world showcase street, as shipped.
inline const char* kShowcaseWorld = ZN_SOURCE_DIR "/content/scenes/showcase_world.json";

}  // namespace zn::test
