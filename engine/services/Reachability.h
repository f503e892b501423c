#pragma once
// Internet reachability: a real check that never holds up a frame. A worker thread makes a
// non-blocking TCP connect to the address in settings "network" (probeHost, probePort)
// and gives up after timeoutSeconds; the answer is taken on the main loop at the start of
// a frame. Asking returns the last answer and starts a fresh check (at most one at a time,
// one a second), so each retry press tests again.
//
// A headless run never touches the network: it is offline unless told otherwise. The
// --online and --offline flags (and the script verb "network") override the check in any
// run, so no test depends on the real network.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/System.h"

namespace zn::device {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct ProbeTarget {
    std::string host = "1.1.1.1";
    int port = 443;
    double timeoutSeconds = 2.0;
};
// The target from the settings (defaults above for missing or bad values).
ProbeTarget probeTargetFromSettings();

class Reachability : public System {
public:
    // `probe` false: never check (headless runs); the answer is "not reachable" until
    // an override says otherwise.
    Reachability(ProbeTarget target, bool probe);
    const char* systemName() const override { return "Reachability"; }
    void beginFrame() override { poll(); }

    // The last answer (an override wins); starts a fresh check when none is running.
    NetworkReachability current();
    // online / offline; nullopt returns to the real check.
    void setOverride(std::optional<bool> online);
    std::optional<bool> forced() const { return override_; }
    // Takes a finished check's answer.
    void poll();
    bool checkRunning() const { return running_ != nullptr; }

private:
    struct Probe {
        std::atomic<int> result{-1};  // -1 running, 0 unreachable, 1 reachable
    };
    void startCheck();

    ProbeTarget target_;
    bool probe_;
    std::optional<bool> override_;
    bool reachable_ = false;
    std::shared_ptr<Probe> running_;
    double lastStart_ = -1e9;
};

// The running engine's answer (not reachable when the run has no Reachability system).
NetworkReachability internetReachability();
// True where the environment says this run must not touch the network (ZN_NO_NETWORK set,
// as the test suite does): the reachability check then never probes and reports offline.
bool networkForbidden();
// For the app's flags and scripts: forces the answer of the running engine.
void setNetworkOverride(std::optional<bool> online);

// One blocking connect attempt with a timeout; what the worker thread runs.
bool tryConnect(const ProbeTarget& target);

}  // namespace zn::device
