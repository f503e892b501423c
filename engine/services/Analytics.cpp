#include "engine/services/Analytics.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace zn {

Analytics::Analytics(const std::string& dataDir) {
    if (dataDir.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    path_ = dataDir + "/analytics.jsonl";
    out_.open(path_, std::ios::app);
    if (!out_) logWarn("analytics: cannot write ", path_, "; events go to the log only");
}

void Analytics::logEvent(const std::string& name, const std::string& parameter, const std::string& value) {
    Json j;
    const Time& t = Engine::current().time();
    j["t"] = t.unscaledTime;
    j["frame"] = t.frameCount;
    j["scene"] = Engine::current().scenes().activeIndex();
    j["event"] = name;
    j["param"] = parameter;
    j["value"] = value;
    logDebug("analytics ", j.dump());
    if (out_) {
        out_ << j.dump() << '\n';
        out_.flush();
    }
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
