// The log file: what a crashed or killed run wrote before it died is in it, and the run
// before keeps its log as log.1.txt.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A run that logs `line` at `level` and is then killed outright, with no chance to flush.
void killedRun(const std::string& dir, LogLevel level, const std::string& line) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        logging::setQuiet(true);
        logging::openFile(dir);
        logging::write(LogLevel::Info, "starting");
        logging::write(level, line);
        raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
}

TEST(Log, WarningsAndErrorsAreOnDiskBeforeAKillAndThePreviousRunIsKept) {
    TempDir dir;
    killedRun(dir.path(), LogLevel::Warn, "first run warned");
    EXPECT_NE(readAll(dir.file("log.txt")).find("[warn] first run warned"), std::string::npos);
    killedRun(dir.path(), LogLevel::Error, "second run failed");
    const std::string now = readAll(dir.file("log.txt"));
    const std::string before = readAll(dir.file("log.1.txt"));
    EXPECT_NE(now.find("[error] second run failed"), std::string::npos) << now;
    EXPECT_EQ(now.find("first run"), std::string::npos) << "each run starts its own log";
    EXPECT_NE(before.find("[warn] first run warned"), std::string::npos) << "the previous run's log is kept: " << before;
}

}  // namespace
}  // namespace zn::test
