#pragma once
// An event of a platform SDK that handlers subscribe to and unsubscribe from by owner and
// method name, the way delegates of a managed SDK behave: subscribing the same handler
// twice calls it twice, and unsubscribing removes one subscription (the latest). Callers
// that want exactly one subscription unsubscribe first, then subscribe.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zn {

template <class... A> class SdkEvent {
public:
    using Handler = std::function<void(A...)>;

    void subscribe(const void* owner, std::string method, Handler handler) {
        handlers_.push_back({nextSerial_++, owner, std::move(method), std::move(handler)});
    }
    // Removes the latest matching subscription; nothing when there is none.
    void unsubscribe(const void* owner, const std::string& method) {
        for (size_t i = handlers_.size(); i-- > 0;)
            if (handlers_[i].owner == owner && handlers_[i].method == method) {
                handlers_.erase(handlers_.begin() + std::ptrdiff_t(i));
                return;
            }
    }
    // Removes every subscription of an owner (an owner going away).
    void unsubscribeAll(const void* owner) {
        std::erase_if(handlers_, [owner](const Entry& e) { return e.owner == owner; });
    }
    size_t count(const void* owner, const std::string& method) const {
        size_t n = 0;
        for (auto& e : handlers_) n += (e.owner == owner && e.method == method);
        return n;
    }
    size_t size() const { return handlers_.size(); }

    // Calls the handlers subscribed when the event is raised. A handler removed by an
    // earlier one during the same raise is not called.
    void raise(A... args) {
        std::vector<uint64_t> serials;
        serials.reserve(handlers_.size());
        for (auto& e : handlers_) serials.push_back(e.serial);
        for (uint64_t s : serials) {
            Handler h;
            for (auto& e : handlers_)
                if (e.serial == s) { h = e.handler; break; }
            if (h) h(args...);
        }
    }

private:
    struct Entry {
        uint64_t serial;
        const void* owner;
        std::string method;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    uint64_t nextSerial_ = 1;
};

}  // namespace zn
