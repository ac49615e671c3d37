#pragma once
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Quornix::Services {

// A platform SDK's event: handlers subscribe and get an id to unsubscribe with. A handler removed
// while the event is being raised is not called afterwards; one added then waits for the next raise.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler handler) {
        int id = nextId++;
        handlers.push_back({id, std::move(handler)});
        return id;
    }
    void Unsubscribe(int id) {
        for (auto& entry : handlers)
            if (entry.id == id) entry.handler = nullptr;
        if (raising == 0) Compact();
    }
    void Raise(Args... args) {
        ++raising;
        const std::size_t count = handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Handler handler = handlers[i].handler;  // a copy: the handler may unsubscribe itself
            if (handler) handler(args...);
        }
        if (--raising == 0) Compact();
    }
    std::size_t Count() const {
        return std::count_if(handlers.begin(), handlers.end(),
                             [](const Entry& e) { return e.handler != nullptr; });
    }
    void Clear() {
        for (auto& entry : handlers) entry.handler = nullptr;
        if (raising == 0) Compact();
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    void Compact() {
        handlers.erase(
            std::remove_if(handlers.begin(), handlers.end(), [](const Entry& e) { return !e.handler; }),
            handlers.end());
    }
    std::vector<Entry> handlers;
    int nextId = 1;
    int raising = 0;
};

}  // namespace Quornix::Services
