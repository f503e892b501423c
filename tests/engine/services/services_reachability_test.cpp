// Internet reachability against sockets on this machine only (never the real network):
// an open port is reachable, a closed one is not, asking never waits for the answer, and
// the --online / --offline override wins without any check.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/services/Reachability.h"

namespace zn::test {
namespace {

using device::NetworkReachability;

// A listening TCP socket on 127.0.0.1; port() is where it listens.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Listener() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

device::ProbeTarget local(int port) { return {"127.0.0.1", port, 1.0}; }

// Frames until the running check has answered (bounded, so a broken probe fails instead of hanging).
void pollUntilAnswered(device::Reachability& r) {
    for (int i = 0; i < 500 && r.checkRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        r.poll();
    }
    ASSERT_FALSE(r.checkRunning()) << "the check never answered";
}

TEST(Reachability, AConnectTellsAnOpenPortFromAClosedOne) {
    Listener open;
    EXPECT_TRUE(device::tryConnect(local(open.port())));
    Listener closed;
    const int port = closed.port();
    closed.close();
    EXPECT_FALSE(device::tryConnect(local(port)));
    EXPECT_FALSE(device::tryConnect({"no-such-host.invalid", 443, 0.5}));
}

TEST(Reachability, AskingAnswersAtOnceAndTheCheckArrivesOnALaterFrame) {
    Listener open;
    device::Reachability r(local(open.port()), true);
    ASSERT_TRUE(r.checkRunning()) << "a windowed run checks from the start";
    // The answer is taken only on the main loop, so asking now gives the previous state.
    EXPECT_EQ(r.current(), NetworkReachability::NotReachable);
    pollUntilAnswered(r);
    EXPECT_EQ(r.current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(Reachability, OverridesWinAndAHeadlessRunNeverChecks) {
    Listener open;
    device::Reachability headless(local(open.port()), false);
    EXPECT_EQ(headless.current(), NetworkReachability::NotReachable);
    EXPECT_FALSE(headless.checkRunning());
    headless.setOverride(true);
    EXPECT_EQ(headless.current(), NetworkReachability::ReachableViaLocalAreaNetwork);
    headless.setOverride(false);
    EXPECT_EQ(headless.current(), NetworkReachability::NotReachable);
    EXPECT_FALSE(headless.checkRunning());
}

}  // namespace
}  // namespace zn::test
