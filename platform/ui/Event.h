#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quornix::UI {

// A multicast callback list. Handlers are removed by the id Add gave; a handler may add or remove
// handlers (itself included) while the event runs: the run sees the list as it was when it began,
// less the handlers removed meanwhile.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    int Add(Handler handler) {
        int id = nextId++;
        handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    bool Remove(int id) {
        auto it = std::find_if(handlers.begin(), handlers.end(), [id](const Entry& e) { return e.id == id; });
        if (it == handlers.end()) return false;
        handlers.erase(it);
        return true;
    }
    bool Contains(int id) const {
        return std::any_of(handlers.begin(), handlers.end(), [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers.clear(); }
    bool HasListeners() const { return !handlers.empty(); }
    std::size_t Count() const { return handlers.size(); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& e : handlers) ids.push_back(e.id);
        return ids;
    }

    void Invoke(Args... args) const {
        auto snapshot = handlers;
        for (const auto& e : snapshot) {
            if (!Contains(e.id)) continue;
            (*e.fn)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> fn;
    };
    std::vector<Entry> handlers;
    int nextId = 1;
};

}  // namespace Quornix::UI
