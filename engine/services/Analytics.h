#pragma once
// The event half of the analytics SDK: each event is one JSON line in analytics.jsonl in
// the data folder: {"t", "frame", "scene", "event", "param", "value"}. Logging an event
// never fails from the caller's side.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace zn {

class Analytics : public System {
public:
    explicit Analytics(const std::string& dataDir);
    const char* systemName() const override { return "Analytics"; }
    void logEvent(const std::string& name, const std::string& parameter, const std::string& value);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::ofstream out_;
};

// One line of an analytics log, as written.
struct AnalyticsRecord {
    double t = 0;
    int scene = -1;
    std::string event, param, value;
};
// Reads an analytics.jsonl file; lines that do not parse are skipped.
std::vector<AnalyticsRecord> readAnalyticsLog(const std::string& path);

// Sends through the engine's sink; without one the event only goes to the log.
void logAnalyticsEvent(const std::string& name, const std::string& parameter, const std::string& value);

}  // namespace zn
