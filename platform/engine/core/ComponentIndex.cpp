#include "platform/engine/core/ComponentIndex.h"

#include "platform/engine/core/Component.h"

namespace Quornix::Engine {

namespace {
constexpr std::size_t MembersPerType = 16;
constexpr std::size_t FirstTableSlots = 256;
}  // namespace

ComponentIndex::TypeEntry& ComponentIndex::AddEntry(TypeKey key) {
    // Kept at most half full; growing places every entry again by the wider hash. The first table holds a
    // battle's types (heroes, weapons, effects, the engine's own), so it does not grow in the middle of one.
    if (2 * (tableUsed + 1) > table.size()) {
        std::vector<TypeEntry> old = std::move(table);
        const std::size_t size = old.empty() ? FirstTableSlots : 2 * old.size();
        table.assign(size, TypeEntry{});
        slotShift = 64;
        for (std::size_t s = size; s > 1; s >>= 1) --slotShift;
        for (const TypeEntry& e : old) {
            if (!e.key) continue;
            std::size_t i = SlotOf(e.key);
            while (table[i].key) i = (i + 1) & (size - 1);
            table[i] = e;
        }
    }
    std::size_t i = SlotOf(key);
    while (table[i].key) i = (i + 1) & (table.size() - 1);
    ++tableUsed;
    table[i].key = key;
    return table[i];
}

ComponentIndex::Query& ComponentIndex::MakeQuery(TypeEntry& e) {
    e.query = &queries.emplace_back();
    return *e.query;
}

void ComponentIndex::Add(Component* component, TypeKey exactType) {
    TypeEntry& e = EntryOf(exactType);
    if (e.bucket == NoBucket) {
        e.bucket = static_cast<std::uint32_t>(buckets.size());
        // Room for a battle's usual count of one type, so heroes joining later allocate nothing here.
        buckets.emplace_back().members.reserve(MembersPerType);
    }
    auto& members = buckets[e.bucket].members;
    component->typeBucket = e.bucket;
    component->bucketSlot = static_cast<std::uint32_t>(members.size());
    component->attachOrder = nextAttach++;
    component->indexed = true;
    component->exactType = exactType;
    members.push_back(component);
}

void ComponentIndex::Remove(Component* component) {
    if (!component->indexed) return;
    component->indexed = false;
    auto& members = buckets[component->typeBucket].members;
    Component* last = members.back();
    members[component->bucketSlot] = last;
    last->bucketSlot = component->bucketSlot;
    members.pop_back();
}

}  // namespace Quornix::Engine
