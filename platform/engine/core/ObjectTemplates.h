/*
 * Finds components in two ways: by walking the transform hierarchy from one object, or by asking
 * the component index for a type across the loaded scenes. Index results carry a search order,
 * which decides the outcome instead of the order in which the index visits them. The Component
 * versions hand the call to the owning object.
 */
#pragma once
// Component lookups that need both the object and the transform complete; reached through Transform.h.
#include <algorithm>
#include <utility>

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

namespace Quornix::Engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // An inactive object ends its whole branch here, before its own components are looked at.
    if (!includeInactive && !activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // Depth first: the first child's entire subtree is searched before the second child.
    for (Transform* child : transformComponent->Children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInHierarchy(
        [&](GameObject& go) {
            auto found = go.GetComponents<T>();
            out.insert(out.end(), found.begin(), found.end());
        },
        includeInactive);
    return out;
}
template <class T, class F>
void GameObject::ForEachComponentInChildren(F&& fn, bool includeInactive) const {
    // Visits matches without building a list. The callback runs inside the loop over this object's
    // components, so it must not add or remove any there.
    if (!includeInactive && !activeInHierarchy) return;
    auto& query = index->QueryOf(ComponentIndex::KeyOf<T>());
    for (auto& c : components)
        if (index->Is<T>(query, c->typeBucket, c.get())) fn(*ComponentIndex::As<T>(c.get()));
    for (Transform* child : transformComponent->Children())
        child->gameObject()->ForEachComponentInChildren<T>(fn, includeInactive);
}
template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at the object itself, so its own component wins over a parent's. Active state is not
    // checked.
    for (const Transform* t = transformComponent; t; t = t->Parent())
        if (T* found = t->gameObject()->GetComponent<T>()) return found;
    return nullptr;
}
template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return owner->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    // Fetched once, so that all candidates are judged against the same scenes.
    const LoadedScenes loaded = Loaded();
    Component* best = nullptr;
    SearchOrder bestOrder{}, order{};
    Index().ForEach<T>([&](Component* c) {
        // Searched fills in the order for the candidate, so it has to run before the comparison.
        // Keeping the lowest gives the first element FindObjectsOfType would return, without a
        // sort.
        if (Searched(*c, loaded, includeInactive, order) && (!best || order < bestOrder)) {
            best = c;
            bestOrder = order;
        }
    });
    return best ? ComponentIndex::As<T>(best) : nullptr;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    const LoadedScenes loaded = Loaded();
    std::vector<std::pair<SearchOrder, Component*>> found;
    SearchOrder order{};
    Index().ForEach<T>([&](Component* c) {
        if (Searched(*c, loaded, includeInactive, order)) found.emplace_back(order, c);
    });
    // Only the order is compared; comparing whole pairs would fall back to pointer values on a
    // tie.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    out.reserve(found.size());
    for (auto& [o, c] : found) out.push_back(ComponentIndex::As<T>(c));
    return out;
}

}  // namespace Quornix::Engine
