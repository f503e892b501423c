#pragma once
// Every call into the ad network and every outcome it reports, as JSON lines in ads.jsonl
// of the data folder: {"t", "frame", "scene", "call", "placement", "result"}. Tests and
// bots read it to see what the game asked for and what happened.
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace zn::ads {

// When a line is written: real seconds since start, frame number, active build index.
struct AdClockReading {
    double t = 0;
    uint64_t frame = 0;
    int scene = -1;
};
using AdClock = std::function<AdClockReading()>;
// Reads the running engine's time; zeros when no engine runs.
AdClockReading engineClock();

class AdCallLog {
public:
    // An empty path keeps no file (a unit test's network); lines still go to the debug log.
    AdCallLog(std::string path, AdClock clock);

    // `placement` is left null for calls that take none.
    void write(const std::string& call, std::optional<int> placement, const std::string& result);
    void write(const std::string& call, std::optional<int> placement, const char* result) {
        write(call, placement, std::string(result));  // not the bool overload
    }
    void write(const std::string& call, std::optional<int> placement, bool result);
    const std::string& path() const { return path_; }

private:
    void writeLine(const std::string& line);
    std::string path_;
    AdClock clock_;
    std::ofstream out_;
    bool reportedFailure_ = false;
};

}  // namespace zn::ads
