#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/core/BlockPool.h"

namespace Quornix::Engine {

template <class... Args>
class Event;

namespace EventDetail {
// What a connection reaches of its event: the handler list, which outlives the event while either holds it.
struct Slots {
    virtual ~Slots() = default;
    virtual bool Erase(int id) = 0;
    virtual bool Has(int id) const = 0;
};
}  // namespace EventDetail

// Removes its handler when it goes; harmless when the event went first. One type for every event, so a
// subscriber keeps its connections side by side whatever they listen to.
class Connection {
public:
    Connection() = default;
    Connection(Connection&& other) noexcept : list(std::move(other.list)), id(std::exchange(other.id, 0)) {}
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
        if (auto slots = list.lock(); slots && id) slots->Erase(id);
        list.reset();
        id = 0;
    }
    bool Connected() const {
        auto slots = list.lock();
        return slots && slots->Has(id);
    }

private:
    template <class...>
    friend class Event;
    Connection(std::weak_ptr<EventDetail::Slots> l, int i) : list(std::move(l)), id(i) {}
    std::weak_ptr<EventDetail::Slots> list;
    int id = 0;
};

// The one multicast callback list of the engine and the game. Handlers are removed by the id Add gave, or
// by the Connection that Connect gave going out of scope. A handler may add or remove handlers (itself
// included) while the event runs: the run sees the list as it was when it began, less the handlers
// removed meanwhile; one added then waits for the next run.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Connection = Engine::Connection;

    Event() = default;
    // A copy has the same handlers and its own list; connections stay with the original.
    Event(const Event& other) : list(other.list->Copy()), nextId(other.nextId) {}
    Event& operator=(const Event& other) {
        if (this != &other) {
            list = other.list->Copy();
            nextId = other.nextId;
        }
        return *this;
    }

    int Add(Handler handler) {
        const int id = nextId++;
        list->entries.push_back(
            {id, std::allocate_shared<Handler>(PoolAllocator<Handler>(), std::move(handler))});
        ++list->live;
        return id;
    }
    [[nodiscard]] Connection Connect(Handler handler) {
        const int id = Add(std::move(handler));
        return Connection(std::weak_ptr<EventDetail::Slots>(list), id);
    }
    bool Remove(int id) { return list->Erase(id); }
    bool Contains(int id) const { return list->Has(id); }
    void Clear() { list->EraseAll(); }
    bool HasListeners() const { return list->live > 0; }
    std::size_t Count() const { return list->live; }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& e : list->entries)
            if (e.id) ids.push_back(e.id);
        return ids;
    }

    void Invoke(Args... args) const {
        if (list->entries.empty()) return;
        // Held for the run: a handler may replace or destroy the event itself.
        const std::shared_ptr<List> held = list;
        Run run(*held);
        const std::size_t count = held->entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Read before the call: handlers added meanwhile may move the entries, never the handlers.
            if (!held->entries[i].id) continue;
            Handler& fn = *held->entries[i].fn;
            fn(args...);
        }
    }

private:
    struct Entry {
        int id;  // 0 once removed during a run; the entry goes when the last run ends
        std::shared_ptr<Handler> fn;
    };

    struct List;
    // Every component with an event makes a list, so lists and handlers come from the block pool.
    static std::shared_ptr<List> MakeList() { return std::allocate_shared<List>(PoolAllocator<List>()); }

    struct List final : EventDetail::Slots {
        std::vector<Entry> entries;
        std::size_t live = 0;
        int running = 0;
        bool dirty = false;

        std::shared_ptr<List> Copy() const {
            auto copy = MakeList();
            copy->entries.reserve(live);
            for (const auto& e : entries)
                if (e.id) copy->entries.push_back(e);
            copy->live = copy->entries.size();
            return copy;
        }
        bool Erase(int id) override {
            if (!id) return false;
            auto it =
                std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
            if (it == entries.end()) return false;
            --live;
            if (running) {
                // The handler may be the one running: it stays in place until the run ends.
                it->id = 0;
                dirty = true;
            } else {
                entries.erase(it);
            }
            return true;
        }
        void EraseAll() {
            live = 0;
            if (!running) {
                entries.clear();
                return;
            }
            for (auto& e : entries) e.id = 0;
            dirty = true;
        }
        bool Has(int id) const override {
            return id &&
                   std::any_of(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        }
    };

    // Marks a run, so removals meanwhile leave the entries in place; the last run to end sweeps them.
    struct Run {
        explicit Run(List& l) : list(l) { ++list.running; }
        ~Run() {
            if (--list.running == 0 && list.dirty) {
                list.dirty = false;
                std::erase_if(list.entries, [](const Entry& e) { return e.id == 0; });
            }
        }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        List& list;
    };

    std::shared_ptr<List> list = MakeList();
    int nextId = 1;
};

}  // namespace Quornix::Engine
