/*
 * Checks on a worker thread whether the event file can be written and reports back on the main
 * loop. startSdk() queues the check, poll() picks up finished futures at the start of a frame and
 * runs their callbacks, and the status "available" makes the SDK ready.
 */
#include "engine/services/AnalyticsSdk.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace zn::analytics {

namespace {
// What the sink needs to work: a data folder it can append analytics.jsonl to.
std::string checkSink(const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dataDir.empty()) return "unavailable: no data folder";
    if (!fs::is_directory(dataDir, ec)) return "unavailable: " + dataDir + " is not a folder";
    std::string path = (fs::path(dataDir) / "analytics.jsonl").string();
    // Append mode creates a missing file and leaves existing lines untouched, so the probe tests
    // real write access without losing events.
    std::ofstream probe(path, std::ios::app);
    if (!probe) return "unavailable: cannot write " + path;
    return "available";
}
}  // namespace

AnalyticsSdk::AnalyticsSdk(std::string dataDir, bool deterministic)
    : dataDir_(std::move(dataDir)), deterministic_(deterministic) {}

AnalyticsSdk::~AnalyticsSdk() {
    for (auto& p : pending_)
        if (p.status.valid()) p.status.wait();  // the worker must not outlive its data
}

void AnalyticsSdk::checkDependencies(std::function<void(const std::string&)> done) {
    // The worker gets its own copy of the path and does not touch this object.
    std::string dir = dataDir_;
    pending_.push_back({std::async(std::launch::async, [dir] { return checkSink(dir); }), std::move(done)});
}

void AnalyticsSdk::poll() {
    // Continuations may start another check; take the list first.
    std::vector<Pending> finished;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Blocks until the worker has finished, so the test below finds the check ready in this
        // same call.
        if (deterministic_) it->status.wait();
        // A zero wait only asks for the state, so a slow check does not hold up the frame.
        if (it->status.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            finished.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : finished) {
        std::string status = p.status.get();
        if (p.done) p.done(status);
    }
}

void AnalyticsSdk::obtainDefaultInstance() {
    if (!ready_) logInfo("analytics: ready");
    ready_ = true;
}

AnalyticsSdk* sdk() {
    if (!Engine::exists()) return nullptr;
    return Engine::current().system<AnalyticsSdk>();
}

void startSdk() {
    AnalyticsSdk* s = sdk();
    if (!s) {
        logWarn("analytics: no analytics SDK in this run; events still go to the sink");
        return;
    }
    s->checkDependencies([](const std::string& status) {
        // Looked up again at delivery, so the callback keeps no pointer from the time of the
        // request.
        AnalyticsSdk* now = sdk();
        if (!now) return;
        if (status == "available") now->obtainDefaultInstance();
        else logError("Could not resolve all analytics dependencies: ", status);
    });
}

}  // namespace zn::analytics
