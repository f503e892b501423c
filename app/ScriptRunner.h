#pragma once
// Plays a parsed script during a run, at the start of each frame, through the same input
// and UI paths as a person. Dumps go to dump.jsonl in the data folder.
#include <fstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/core/System.h"

namespace zn {

class ScriptRunner : public System {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, const std::string& dataDir);
    const char* systemName() const override { return "ScriptRunner"; }
    void beginFrame() override;
    bool finished() const { return next_ >= commands_.size() && releases_.empty(); }

private:
    void run(const ScriptCommand& c);
    void pointer(const ScriptCommand& c);
    void dump(const ScriptCommand& c);

    struct Release {
        std::string key;
        double at;  // real time; negative: the next frame
    };
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
    std::vector<Release> releases_;
    std::string dataDir_, dumpPath_;
    std::ofstream dumpOut_;
};

}  // namespace zn
