#pragma once
#include <cstdint>
#include <deque>
#include <type_traits>
#include <vector>

#include "platform/engine/core/BlockPool.h"

namespace Quornix::Engine {

class Component;

// The live components of an application by their exact type, so a search by type visits only the
// components of the types that can match. Whether an exact type is one of an asked type is learnt once,
// from the first instance seen, and remembered: lookups then compare no type names.
class ComponentIndex {
public:
    using TypeKey = const void*;
    template <class T>
    static TypeKey KeyOf() {
        return &Tag<std::remove_cv_t<T>>;
    }

    void Add(Component* component, TypeKey exactType);
    void Remove(Component* component);

    template <class T>
    static T* As(Component* component) {
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(component);
        else
            return dynamic_cast<T*>(component);
    }
    // Calls `fn` with every live component that is a T, in no particular order.
    template <class T, class F>
    void ForEach(F&& fn) {
        Query& query = QueryOf(KeyOf<T>());
        Classify<T>(query);
        for (std::uint32_t bucket : query.matching)
            for (Component* c : buckets[bucket].members) fn(c);
    }

    // The index's lists come from the block pool: a type first asked for, or first made, in battle takes
    // its room there.
    template <class T>
    using List = std::vector<T, PoolAllocator<T>>;
    // What a verdict by exact type holds for one asked type.
    struct Query {
        List<std::int8_t> verdict;  // by bucket: 0 unknown, 1 yes, -1 no
        List<std::uint32_t> matching;
        List<std::uint32_t> untested;  // buckets that had no instance to test
        std::uint32_t seen = 0;
    };
    Query& QueryOf(TypeKey asked) {
        TypeEntry& e = EntryOf(asked);
        return e.query ? *e.query : MakeQuery(e);
    }

    // Whether `component`, of the exact type kept in `bucket`, is a T (or derived from it).
    template <class T>
    bool Is(Query& query, std::uint32_t bucket, Component* component) {
        if (bucket >= query.verdict.size()) query.verdict.resize(buckets.size(), 0);
        std::int8_t& v = query.verdict[bucket];
        if (v == 0) v = dynamic_cast<T*>(component) ? 1 : -1;
        return v > 0;
    }

private:
    template <class T>
    static constexpr char Tag = 0;
    struct Bucket {
        List<Component*> members;
    };

    // Brings `matching` up to date with the buckets made since the last search.
    template <class T>
    void Classify(Query& query) {
        while (query.seen < buckets.size()) query.untested.push_back(query.seen++);
        for (std::size_t i = 0; i < query.untested.size();) {
            const std::uint32_t bucket = query.untested[i];
            if (buckets[bucket].members.empty()) {
                ++i;
                continue;
            }
            if (Is<T>(query, bucket, buckets[bucket].members.front())) query.matching.push_back(bucket);
            query.untested[i] = query.untested.back();
            query.untested.pop_back();
        }
    }

    // What the index keeps for one type, asked or exact, found by its key in an open-addressed table:
    // a lookup is a multiply and, nearly always, one probe.
    static constexpr std::uint32_t NoBucket = ~0u;
    struct TypeEntry {
        TypeKey key = nullptr;
        Query* query = nullptr;
        std::uint32_t bucket = NoBucket;
    };
    TypeEntry& EntryOf(TypeKey key) {
        if (!table.empty()) {
            const std::size_t mask = table.size() - 1;
            for (std::size_t i = SlotOf(key);; i = (i + 1) & mask) {
                TypeEntry& e = table[i];
                if (e.key == key) return e;
                if (!e.key) break;
            }
        }
        return AddEntry(key);
    }
    std::size_t SlotOf(TypeKey key) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                                        slotShift);
    }
    TypeEntry& AddEntry(TypeKey key);
    Query& MakeQuery(TypeEntry& e);

    std::vector<Bucket> buckets;
    std::vector<TypeEntry> table;
    std::size_t tableUsed = 0;
    unsigned slotShift = 64;
    // Where the queries live: a deque, so the table may grow under a query in use.
    std::deque<Query, PoolAllocator<Query>> queries;
    std::uint64_t nextAttach = 1;
};

}  // namespace Quornix::Engine
