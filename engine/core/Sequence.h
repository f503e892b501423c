#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence GameManager::LevelComplete(float delay) {
//       co_await wait(delay);          // game time: stands still at time scale 0
//       co_await waitRealtime(1.0f);   // real time: runs on under a pause
//       co_await nextFrame();
//   }
//
// A sequence is started with Component::startSequence (or by calling its operation by
// name) and runs at once up to its first wait. It ends when it returns, when it is stopped
// by handle or by name, when its object is deactivated or destroyed, or with its scene.
#include <coroutine>
#include <cstdint>
#include <exception>

namespace zn {

class Scheduler;

class Sequence {
public:
    struct promise_type {
        uint32_t id = 0;               // scheduler entry, set when started
        Scheduler* scheduler = nullptr;
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { reset(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { reset(); }

    // The scheduler takes the coroutine over when the sequence starts.
    Handle release() { Handle h = h_; h_ = {}; return h; }
    bool valid() const { return bool(h_); }

    // Awaiting a sequence inside another runs it as a sub-step of the outer one.
    bool await_ready() const noexcept { return !h_; }
    bool await_suspend(Handle outer);
    void await_resume() const noexcept {}

private:
    void reset() { if (h_) h_.destroy(); h_ = {}; }
    Handle h_;
};

// A started sequence; 0 is "none". Handles stay unique for the whole run.
struct SequenceHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

struct WaitAwaiter {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Waits the given seconds of game time (scaled; frozen while the time scale is 0).
inline WaitAwaiter wait(float seconds) { return {seconds, false}; }
// Waits the given seconds of real time (unscaled; runs on under a pause).
inline WaitAwaiter waitRealtime(float seconds) { return {seconds, true}; }
// Waits until the next frame's sequence pass.
inline NextFrameAwaiter nextFrame() { return {}; }

}  // namespace zn
