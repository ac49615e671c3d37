#pragma once
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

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

    // What a verdict by exact type holds for one asked type.
    struct Query {
        std::vector<std::int8_t> verdict;  // by bucket: 0 unknown, 1 yes, -1 no
        std::vector<std::uint32_t> matching;
        std::vector<std::uint32_t> untested;  // buckets that had no instance to test
        std::uint32_t seen = 0;
    };
    Query& QueryOf(TypeKey asked) { return queries[asked]; }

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
        std::vector<Component*> members;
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

    std::vector<Bucket> buckets;
    std::unordered_map<TypeKey, std::uint32_t> bucketOf;
    std::unordered_map<TypeKey, Query> queries;
    std::uint64_t nextAttach = 1;
};

}  // namespace Quornix::Engine
