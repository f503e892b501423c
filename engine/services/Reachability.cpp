/*
 * Answers "is there internet?" from the last finished check while a detached thread makes the next
 * one. current() starts a check, the thread stores its result in a shared Probe, and poll() moves
 * that result into reachable_ on the main loop. An answer therefore reflects an earlier check,
 * never the one just started.
 */
#include "engine/services/Reachability.h"

#include <cstdlib>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Settings.h"

namespace zn::device {

namespace {
constexpr double kMinSecondsBetweenChecks = 1.0;

// A steady clock, so changing the system time cannot upset the spacing of checks.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Connects one address without blocking past the deadline; true on an established link.
bool connectOne(const addrinfo& a, int timeoutMs) {
    const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_CLOEXEC, a.ai_protocol);
    if (fd < 0) return false;
    bool ok = false;
    // On a blocking socket connect() could wait far longer than the timeout.
    const int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
        int rc = ::connect(fd, a.ai_addr, a.ai_addrlen);
        if (rc == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, timeoutMs) == 1) {
                int err = 0;
                socklen_t len = sizeof err;
                // A socket also becomes writable when its connect fails, so SO_ERROR tells the two
                // apart. A timeout never gets here and leaves ok false.
                ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            }
        }
    }
    ::close(fd);
    return ok;
}
}  // namespace

ProbeTarget probeTargetFromSettings() {
    ProbeTarget t;
    t.host = settingText("network.probeHost", t.host);
    const double port = settingNumber("network.probePort", t.port);
    // Values out of range keep the default: a port of 70000 leaves 443 in place.
    if (port >= 1 && port <= 65535) t.port = int(port);
    const double timeout = settingNumber("network.timeoutSeconds", t.timeoutSeconds);
    if (timeout > 0 && timeout <= 30) t.timeoutSeconds = timeout;
    return t;
}

bool tryConnect(const ProbeTarget& target) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(target.host.c_str(), std::to_string(target.port).c_str(), &hints, &list) != 0) return false;
    const int timeoutMs = int(target.timeoutSeconds * 1000);
    bool ok = false;
    // The timeout applies to each address in turn, so two silent addresses at 2.0 seconds take
    // about 4, besides the name lookup.
    for (addrinfo* a = list; a && !ok; a = a->ai_next) ok = connectOne(*a, timeoutMs);
    ::freeaddrinfo(list);
    return ok;
}

Reachability::Reachability(ProbeTarget target, bool probe) : target_(std::move(target)), probe_(probe) {
    if (probe_) startCheck();
}

void Reachability::startCheck() {
    if (!probe_ || running_) return;
    const double now = steadySeconds();
    // lastStart_ begins far in the past, so the first check is not held back.
    if (now - lastStart_ < kMinSecondsBetweenChecks) return;
    lastStart_ = now;
    running_ = std::make_shared<Probe>();
    // The thread owns its share of the answer, so it may outlive this system (a name
    // lookup can take long); nothing else is touched from it.
    std::thread([probe = running_, target = target_] { probe->result = tryConnect(target) ? 1 : 0; }).detach();
}

void Reachability::poll() {
    // A negative result means the thread is still working.
    if (!running_ || running_->result < 0) return;
    const bool was = reachable_;
    reachable_ = running_->result == 1;
    // Dropping the probe is what allows startCheck() to run again.
    running_.reset();
    if (reachable_ != was) logInfo("internet ", reachable_ ? "reachable" : "not reachable", " (", target_.host, ":", target_.port, ")");
}

NetworkReachability Reachability::current() {
    // Read before a check starts, so this call returns the earlier answer. While an override is
    // set, no new check is started.
    bool online = reachable_;
    if (override_) {
        online = *override_;
    } else {
        startCheck();
    }
    // A desktop reaches the internet through its local network.
    return online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Reachability::setOverride(std::optional<bool> online) {
    override_ = online;
    logInfo("internet reachability ", online ? (*online ? "forced online" : "forced offline") : "checked for real");
}

bool networkForbidden() {
    const char* v = std::getenv("ZN_NO_NETWORK");
    // Unset, empty and "0" leave the network allowed; other values forbid it, even "false".
    return v && *v && std::string(v) != "0";
}

NetworkReachability internetReachability() {
    if (!Engine::exists()) return NetworkReachability::NotReachable;
    auto* r = Engine::current().system<Reachability>();
    return r ? r->current() : NetworkReachability::NotReachable;
}

void setNetworkOverride(std::optional<bool> online) {
    if (!Engine::exists()) return;
    if (auto* r = Engine::current().system<Reachability>()) r->setOverride(online);
}

}  // namespace zn::device
