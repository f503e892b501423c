/*
 * Stamps ad calls with a clock reading and appends them to a file as JSON lines. The write()
 * overloads build the common fields in header(), add the result and hand the text to writeLine(),
 * which sends it to the debug log before trying the file.
 */
#include "engine/services/AdCallLog.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace zn::ads {

AdClockReading engineClock() {
    if (!Engine::exists()) return {};
    Engine& e = Engine::current();
    return {e.time().unscaledTime, e.time().frameCount, e.scenes().activeIndex()};
}

AdCallLog::AdCallLog(std::string path, AdClock clock) : path_(std::move(path)), clock_(std::move(clock)) {
    // Calling an empty std::function throws, so write() relies on clock_ being set here.
    if (!clock_) clock_ = engineClock;
    if (path_.empty()) return;
    out_.open(path_, std::ios::app);
    if (!out_) {
        logError("ads: cannot open ", path_, " for writing; ad calls are not recorded");
        reportedFailure_ = true;
    }
}

namespace {
nlohmann::json header(const AdClockReading& c, const std::string& call, std::optional<int> placement) {
    nlohmann::json j;
    j["t"] = c.t;
    j["frame"] = c.frame;
    j["scene"] = c.scene;
    j["call"] = call;
    // Null keeps "no placement" apart from placement 0.
    j["placement"] = placement ? nlohmann::json(*placement) : nlohmann::json(nullptr);
    return j;
}
}  // namespace

void AdCallLog::write(const std::string& call, std::optional<int> placement, const std::string& result) {
    nlohmann::json j = header(clock_(), call, placement);
    j["result"] = result;
    writeLine(dumpJsonLine(j));
}

void AdCallLog::write(const std::string& call, std::optional<int> placement, bool result) {
    nlohmann::json j = header(clock_(), call, placement);
    j["result"] = result;
    writeLine(dumpJsonLine(j));
}

void AdCallLog::writeLine(const std::string& line) {
    logDebug("ads: ", line);
    // An empty path and a failed open both end here, after the debug line.
    if (!out_.is_open()) return;
    out_ << line << '\n';
    out_.flush();  // readers (tests, a watching developer) see each call as it happens
    // The stream stays failed after an error, so the flag limits this to one message.
    if (!out_ && !reportedFailure_) {
        logError("ads: writing ", path_, " failed; later ad calls may be missing from it");
        reportedFailure_ = true;
    }
}

}  // namespace zn::ads
