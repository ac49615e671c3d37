#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quornix::Engine {

// The one multicast callback list of the engine and the game. Handlers are removed by the id Add gave, or
// by the Connection that Connect gave going out of scope. A handler may add or remove handlers (itself
// included) while the event runs: the run sees the list as it was when it began, less the handlers
// removed meanwhile; one added then waits for the next run.
template <class... Args>
class Event {
    struct Entry;
    using Entries = std::vector<Entry>;

public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy has the same handlers and its own list; connections stay with the original.
    Event(const Event& other) : handlers(std::make_shared<Entries>(*other.handlers)), nextId(other.nextId) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            handlers = std::make_shared<Entries>(*other.handlers);
            nextId = other.nextId;
        }
        return *this;
    }

    // Removes its handler when it goes; harmless when the event went first.
    class Connection {
    public:
        Connection() = default;
        Connection(Connection&& other) noexcept { *this = std::move(other); }
        Connection& operator=(Connection&& other) noexcept {
            if (this != &other) {
                Disconnect();
                list = std::move(other.list);
                id = std::exchange(other.id, 0);
            }
            return *this;
        }
        Connection(const Connection&) = delete;
        Connection& operator=(const Connection&) = delete;
        ~Connection() { Disconnect(); }
        void Disconnect() {
            if (auto entries = list.lock(); entries && id) Erase(*entries, id);
            list.reset();
            id = 0;
        }
        bool Connected() const {
            auto entries = list.lock();
            return entries && Find(*entries, id);
        }

    private:
        friend class Event;
        Connection(std::weak_ptr<Entries> l, int i) : list(std::move(l)), id(i) {}
        std::weak_ptr<Entries> list;
        int id = 0;
    };

    int Add(Handler handler) {
        int id = nextId++;
        handlers->push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }
    [[nodiscard]] Connection Connect(Handler handler) {
        return Connection(handlers, Add(std::move(handler)));
    }
    bool Remove(int id) { return Erase(*handlers, id); }
    bool Contains(int id) const { return Find(*handlers, id); }
    void Clear() { handlers->clear(); }
    bool HasListeners() const { return !handlers->empty(); }
    std::size_t Count() const { return handlers->size(); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& e : *handlers) ids.push_back(e.id);
        return ids;
    }

    void Invoke(Args... args) const {
        auto snapshot = *handlers;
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
    static bool Erase(Entries& entries, int id) {
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    static bool Find(const Entries& entries, int id) {
        return std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::shared_ptr<Entries> handlers = std::make_shared<Entries>();
    int nextId = 1;
};

}  // namespace Quornix::Engine
