#pragma once
// Start-up of the analytics SDK in front of the event sink (Analytics.h). The dependency
// check runs on a worker thread; its status comes back on the main loop. "available" lets
// the caller obtain the default app instance, which makes analytics ready. Events are
// written by the sink whether or not this ever succeeds.
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace zn::analytics {

class AnalyticsSdk : public System {
public:
    // `dataDir` holds analytics.jsonl. A headless run waits for each check at the next
    // frame so that its result lands on the same frame every run.
    AnalyticsSdk(std::string dataDir, bool deterministic);
    ~AnalyticsSdk() override;
    const char* systemName() const override { return "AnalyticsSdk"; }
    void beginFrame() override { poll(); }

    // Starts the check; `done` runs on the main loop with the status text.
    void checkDependencies(std::function<void(const std::string& status)> done);
    // Delivers finished checks.
    void poll();
    // The default app instance: from now on analytics counts as ready.
    void obtainDefaultInstance();
    bool ready() const { return ready_; }
    bool checkPending() const { return !pending_.empty(); }

private:
    struct Pending {
        std::future<std::string> status;
        std::function<void(const std::string&)> done;
    };
    std::string dataDir_;
    bool deterministic_;
    std::vector<Pending> pending_;
    bool ready_ = false;
};

// The running engine's analytics SDK, or nullptr.
AnalyticsSdk* sdk();

// The facade's start-up step: check, then obtain the default instance or log the status.
// Without an SDK in the run this logs and does nothing.
void startSdk();

}  // namespace zn::analytics
