// The background worker: jobs run one at a time, wait() sees a job's effects and what it
// threw, and a worker going away waits for its job.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/Worker.h"

namespace zn {
namespace {

TEST(Worker, RunsJobsInTurnAndWaitSeesTheirEffects) {
    Worker w;
    int sum = 0;  // written only by jobs, read only after wait()
    for (int i = 1; i <= 100; ++i) w.start([&sum, i] { sum += i; });
    w.wait();
    EXPECT_EQ(sum, 5050);
    EXPECT_FALSE(w.busy());
    w.wait();  // nothing running: returns at once
}

TEST(Worker, WaitRethrowsWhatTheJobThrewOnce) {
    Worker w;
    w.start([] { throw std::runtime_error("broken job"); });
    EXPECT_THROW(w.wait(), std::runtime_error);
    EXPECT_NO_THROW(w.wait());
    bool ran = false;
    w.start([&ran] { ran = true; });
    w.wait();
    EXPECT_TRUE(ran) << "a failed job leaves the worker usable";
}

TEST(Worker, GoingAwayWaitsForTheRunningJob) {
    std::atomic<bool> finished{false};
    {
        Worker w;
        w.start([&finished] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
    }
    EXPECT_TRUE(finished);
}

}  // namespace
}  // namespace zn
