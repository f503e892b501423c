/*
 * Runs jobs one at a time on a thread created by the first start(). Under mutex_, running_ is the
 * handshake: start() sets it and signals wake_; loop() clears it after the job and signals done_,
 * on which start(), wait() and the destructor block.
 */
#include "engine/core/Worker.h"

namespace zn {

Worker::~Worker() {
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return !running_; });
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

void Worker::start(std::function<void()> job) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !running_; });
    if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
    job_ = std::move(job);
    running_ = true;
    lock.unlock();
    wake_.notify_one();
}

void Worker::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !running_; });
    if (error_) {
        std::exception_ptr e = error_;
        error_ = nullptr;
        std::rethrow_exception(e);
    }
}

bool Worker::busy() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void Worker::loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || (running_ && job_); });
        if (stopping_) return;
        std::function<void()> job = std::move(job_);
        job_ = nullptr;
        // The job runs unlocked so that busy() can answer meanwhile. What it throws is kept for
        // wait(), because an exception leaving the thread function would end the process.
        lock.unlock();
        std::exception_ptr error;
        try {
            job();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        error_ = error;
        running_ = false;
        done_.notify_all();
    }
}

}  // namespace zn
