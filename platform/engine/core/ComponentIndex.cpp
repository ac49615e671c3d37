#include "platform/engine/core/ComponentIndex.h"

#include "platform/engine/core/Component.h"

namespace Quornix::Engine {

void ComponentIndex::Add(Component* component, TypeKey exactType) {
    auto [it, made] = bucketOf.try_emplace(exactType, static_cast<std::uint32_t>(buckets.size()));
    if (made) buckets.emplace_back();
    auto& members = buckets[it->second].members;
    component->typeBucket = it->second;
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
