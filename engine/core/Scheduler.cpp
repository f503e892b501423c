/*
 * Runs coroutines from a table of entries keyed by id. Starting one resumes it up to its first
 * wait, where the awaiter files its id in the next-frame list or a timed queue; tick takes the due
 * ids out and resumes them. The queues hold ids rather than handles, so an id whose entry is gone
 * is ignored. Finishing and stopping set flags, and reap erases the entry and destroys the
 * coroutine, which must not happen while its body is running.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace zn {

// --- awaiters -------------------------------------------------------------------------

void Sequence::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    // Only marks the entry as done; resume still uses it after control comes back, and reaps it
    // then.
    if (h.promise().scheduler) h.promise().scheduler->finished(h.promise().id);
}

// The error goes no further than the log. The sequence then counts as finished, so an outer one
// awaiting it carries on.
void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        logError("timed sequence ended by an error: ", e.what());
    } catch (...) {
        logError("timed sequence ended by an unknown error");
    }
}

bool Sequence::await_suspend(Handle outer) {
    Handle child = release();
    // Returning false resumes the outer sequence immediately, which is right when the child has
    // already ended.
    return outer.promise().scheduler->startChild(outer.promise().id, child);
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    h.promise().scheduler->waitFor(h.promise().id, seconds, realtime);
}

void NextFrameAwaiter::await_suspend(Sequence::Handle h) { h.promise().scheduler->waitNextFrame(h.promise().id); }

// --- scheduler ------------------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& [id, e] : entries_)
        if (e.handle) e.handle.destroy();
}

uint32_t Scheduler::add(const Component* owner, const std::string& name, Sequence::Handle h, uint32_t parent) {
    // Ids begin at 1, leaving 0 to mean "none" for parent, child and handle.
    const uint32_t id = nextId_++;
    h.promise().id = id;
    h.promise().scheduler = this;
    Entry& e = entries_[id];
    e.handle = h;
    e.owner = owner;
    e.name = name;
    e.parent = parent;
    if (owner) byOwner_[owner].push_back(id);
    return id;
}

SequenceHandle Scheduler::start(Component* owner, const std::string& name, Sequence seq) {
    Sequence::Handle h = seq.release();
    if (!h) return {};
    const uint32_t id = add(owner, name, h, 0);
    resume(id);
    return {id};
}

void Scheduler::resume(uint32_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    Entry& e = it->second;  // node-based map: the reference survives inserts while it runs
    if (e.stopped || e.done) { reap(id); return; }
    // While this is set reap refuses the entry, so a sequence that stops itself keeps its frame
    // until it suspends.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.done || e.stopped) reap(id);
}

bool Scheduler::startChild(uint32_t parent, Sequence::Handle child) {
    auto pit = entries_.find(parent);
    const Component* owner = pit != entries_.end() ? pit->second.owner : nullptr;
    const uint32_t cid = add(owner, {}, child, parent);
    resume(cid);
    if (!entries_.count(cid)) return false;  // finished (or stopped) at once: carry on
    // Looked up again because running the child may have added or erased entries, which can
    // invalidate the iterator.
    pit = entries_.find(parent);
    if (pit == entries_.end()) return true;
    // Set only after the child's first run. If the child ends during that run, reap finds no
    // matching child id and does not queue a parent that is about to continue anyway.
    pit->second.child = cid;
    return true;
}

void Scheduler::finished(uint32_t id) {
    auto it = entries_.find(id);
    if (it != entries_.end()) it->second.done = true;
}

void Scheduler::reap(uint32_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.running) return;
    // Moved out and erased first, so the id is already gone from both tables when destroy() runs
    // the destructors of the coroutine's locals.
    Entry e = std::move(it->second);
    entries_.erase(it);
    if (e.owner) {
        auto oit = byOwner_.find(e.owner);
        if (oit != byOwner_.end()) {
            std::erase(oit->second, id);
            if (oit->second.empty()) byOwner_.erase(oit);
        }
    }
    if (e.handle) e.handle.destroy();
    // If 4 awaits 5 and 5 finishes, 4 goes into ready_ and drainReady resumes it in the same tick.
    // A stopped child wakes nobody.
    if (e.done && !e.stopped && e.parent) {
        auto pit = entries_.find(e.parent);
        if (pit != entries_.end() && pit->second.child == id) {
            pit->second.child = 0;
            ready_.push_back(e.parent);
        }
    }
}

void Scheduler::markStopped(uint32_t id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.stopped) return;
    it->second.stopped = true;
    const uint32_t child = it->second.child;
    if (child) markStopped(child);
    reap(id);  // a running sequence is reaped when it next suspends
}

void Scheduler::stop(SequenceHandle h) {
    if (h) markStopped(h.id);
}

void Scheduler::stopByName(const Component* owner, const std::string& name) {
    auto oit = byOwner_.find(owner);
    if (oit == byOwner_.end()) return;
    std::vector<uint32_t> ids = oit->second;  // copied: stopping edits the list
    for (uint32_t id : ids) {
        auto it = entries_.find(id);
        // Sub-sequences have no name of their own and end with their parent. The fresh lookup
        // matters because an earlier stop may have removed this id.
        if (it != entries_.end() && it->second.parent == 0 && it->second.name == name) markStopped(id);
    }
}

void Scheduler::stopAll(const Component* owner) {
    auto oit = byOwner_.find(owner);
    if (oit == byOwner_.end()) return;
    std::vector<uint32_t> ids = oit->second;
    for (uint32_t id : ids) markStopped(id);
}

bool Scheduler::isRunning(SequenceHandle h) const {
    auto it = entries_.find(h.id);
    return it != entries_.end() && !it->second.done && !it->second.stopped;
}

std::vector<std::string> Scheduler::runningNames(const Component* owner) const {
    std::vector<std::string> out;
    auto oit = byOwner_.find(owner);
    if (oit == byOwner_.end()) return out;
    for (uint32_t id : oit->second) {
        auto it = entries_.find(id);
        if (it != entries_.end() && it->second.parent == 0 && !it->second.stopped) out.push_back(it->second.name);
    }
    return out;
}

void Scheduler::invoke(const Component* owner, const std::string& operation, float seconds) {
    // Keeps the component's id, not its pointer, and resolves it when due; if no live component is
    // found, the call is dropped.
    delayed_.push({time_.time + seconds, order_++, owner ? owner->id() : 0, operation, {}});
}

void Scheduler::after(float seconds, std::function<void()> fn) {
    delayed_.push({time_.time + seconds, order_++, 0, {}, std::move(fn)});
}

void Scheduler::waitFor(uint32_t id, float seconds, bool realtime) {
    if (seconds <= 0) {  // a zero wait still gives the frame up
        waitNextFrame(id);
        return;
    }
    if (realtime) realQueue_.push({time_.unscaledTime + seconds, order_++, id});
    else gameQueue_.push({time_.time + seconds, order_++, id});
}

void Scheduler::waitNextFrame(uint32_t id) { nextFrame_.push_back({id, time_.frameCount}); }

void Scheduler::tick() {
    // Work added during this pass waits for the next frame, so wait(0) loops cannot spin.
    const uint64_t passStart = order_;
    auto drainReady = [this] {
        while (!ready_.empty()) {
            const uint32_t id = ready_.back();
            ready_.pop_back();
            resume(id);
        }
    };
    // Only what waited since an earlier frame; a sequence that asked for the next frame
    // during this frame's Update waits for the next one.
    std::vector<NextFrame> waiting;
    // Swapped out so that sequences asking for another frame append to a new list, not the one
    // being walked.
    waiting.swap(nextFrame_);
    for (const NextFrame& n : waiting) {
        // A wait queued in frame 10 resumes in frame 11 at the earliest.
        if (n.frame < time_.frameCount) {
            resume(n.id);
            drainReady();
        } else {
            nextFrame_.push_back(n);
        }
    }

    auto runQueue = [&](TimedQueue& q, double now) {
        // With passStart 40, anything queued during this pass has order 40 or more and stays. Such
        // waits are due no earlier than now and lose ties on order, so stopping at one does not
        // hold back older due entries.
        while (!q.empty() && q.top().at <= now && q.top().order < passStart) {
            const uint32_t id = q.top().id;
            // Popped before resuming, since the sequence may push a new wait onto this same queue.
            q.pop();
            resume(id);
            drainReady();
        }
    };
    runQueue(gameQueue_, time_.time);
    runQueue(realQueue_, time_.unscaledTime);

    while (!delayed_.empty() && delayed_.top().at <= time_.time && delayed_.top().order < passStart) {
        // Copied and popped before the call, which may itself schedule more delayed work.
        Delayed d = delayed_.top();
        delayed_.pop();
        if (d.fn) {
            d.fn();
        } else if (Component* c = findLiveComponent(d.componentId)) {
            c->call(d.operation);
        }
        drainReady();
    }
}

}  // namespace zn
