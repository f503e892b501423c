/*
 * Appends analytics events to a file as JSON lines and reads such a file back. logAnalyticsEvent()
 * looks for the engine's Analytics system, whose logEvent() adds time, frame and scene, then
 * flushes the line so that it can be read at once.
 */
#include "engine/services/Analytics.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace zn {

Analytics::Analytics(const std::string& dataDir) {
    if (dataDir.empty()) return;
    // With an error code the call does not throw; if the folder is unusable, the open below fails
    // and is reported.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    path_ = dataDir + "/analytics.jsonl";
    out_.open(path_, std::ios::app);
    if (!out_) logWarn("analytics: cannot write ", path_, "; events go to the log only");
}

void Analytics::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Json j;
    // Needs a running engine, which logAnalyticsEvent() checks before it calls this.
    const Time& t = Engine::current().time();
    j["t"] = t.unscaledTime;
    j["frame"] = t.frameCount;
    j["scene"] = Engine::current().scenes().activeIndex();
    j["event"] = name;
    j["param"] = parameter;
    j["value"] = value;
    logDebug("analytics ", dumpJsonLine(j));
    if (out_) {
        out_ << dumpJsonLine(j) << '\n';
        out_.flush();
    }
}

std::vector<AnalyticsRecord> readAnalyticsLog(const std::string& path) {
    std::vector<AnalyticsRecord> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The last argument turns parse exceptions off, so a half-written line comes back as
        // discarded.
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) continue;
        AnalyticsRecord r;
        r.t = j.value("t", 0.0);
        r.scene = j.value("scene", -1);
        r.event = j.value("event", "");
        r.param = j.value("param", "");
        r.value = j.value("value", "");
        out.push_back(std::move(r));
    }
    return out;
}

void logAnalyticsEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    if (Engine::exists())
        if (Analytics* a = Engine::current().system<Analytics>()) {
            a->logEvent(name, parameter, value);
            return;
        }
    logInfo("analytics (no sink) ", name, " ", parameter, "=", value);
}

}  // namespace zn
