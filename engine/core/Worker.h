#pragma once
// One background thread that runs one job at a time: start() hands it a job, wait()
// returns once that job is done. For work that overlaps the main thread's within a step
// (the crowd while Bullet steps); what the job touches must be left alone until wait().
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace zn {

class Worker {
public:
    Worker() = default;
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Runs `job` on the worker thread (started on first use); waits for a job still running.
    void start(std::function<void()> job);
    // Returns when the last job has finished; rethrows what it threw.
    void wait();
    bool busy() const;

private:
    void loop();
    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<void()> job_;
    std::exception_ptr error_;
    bool running_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace zn
