#pragma once
// Runs timed sequences and delayed calls. Waiting entries sit in time-ordered heaps, so
// a frame costs nothing for the entries not yet due, however many there are.
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Sequence.h"

namespace zn {

class Component;
struct Time;

class Scheduler {
public:
    explicit Scheduler(const Time& time) : time_(time) {}
    ~Scheduler();

    // Takes the sequence over and runs it up to its first wait.
    SequenceHandle start(Component* owner, const std::string& name, Sequence seq);
    void stop(SequenceHandle h);
    void stopByName(const Component* owner, const std::string& name);
    void stopAll(const Component* owner);
    bool isRunning(SequenceHandle h) const;
    size_t runningCount() const { return entries_.size(); }
    std::vector<std::string> runningNames(const Component* owner) const;

    // Delayed call of a named operation after `seconds` of game time.
    void invoke(const Component* owner, const std::string& operation, float seconds);
    // Delayed engine work (deferred destroy and the like), in game time.
    void after(float seconds, std::function<void()> fn);

    // Resumes everything due at the current time; called once per frame after Update.
    void tick();

    // Used by the awaiters.
    void waitFor(uint32_t id, float seconds, bool realtime);
    void waitNextFrame(uint32_t id);
    bool startChild(uint32_t parent, Sequence::Handle child);  // true when the child is still running
    void finished(uint32_t id);

private:
    struct Entry {
        Sequence::Handle handle;
        const Component* owner = nullptr;
        std::string name;
        uint32_t parent = 0, child = 0;
        bool running = false, done = false, stopped = false;
    };
    struct Timed {
        double at;
        uint64_t order;
        uint32_t id;
        bool operator>(const Timed& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    struct Delayed {
        double at;
        uint64_t order;
        uint64_t componentId;  // 0 for engine work
        std::string operation;
        std::function<void()> fn;
        bool operator>(const Delayed& o) const { return at != o.at ? at > o.at : order > o.order; }
    };
    using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

    uint32_t add(const Component* owner, const std::string& name, Sequence::Handle h, uint32_t parent);
    void resume(uint32_t id);
    void reap(uint32_t id);
    void markStopped(uint32_t id);

    const Time& time_;
    std::unordered_map<uint32_t, Entry> entries_;
    std::unordered_map<const Component*, std::vector<uint32_t>> byOwner_;
    TimedQueue gameQueue_, realQueue_;
    std::priority_queue<Delayed, std::vector<Delayed>, std::greater<Delayed>> delayed_;
    struct NextFrame {
        uint32_t id;
        uint64_t frame;  // queued in this frame: resumes in a later one
    };
    std::vector<NextFrame> nextFrame_;
    std::vector<uint32_t> ready_;
    uint32_t nextId_ = 1;
    uint64_t order_ = 0;
};

}  // namespace zn
