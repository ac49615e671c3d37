#pragma once
#include "platform/engine/core/Application.h"
#include "platform/engine/core/Object.h"
#include "platform/engine/core/Transform.h"

namespace Quornix::Foundation {

// The slot behind a component's static `Instance`: kept in the current application and empty once the
// component is destroyed.
template <class T>
struct InstanceSlot {
    Engine::Ref<T> value;
};

template <class T>
T* GetInstance() {
    auto* slot = Engine::AppStatic<InstanceSlot<T>>::Find();
    return slot ? slot->value.Get() : nullptr;
}

template <class T>
void SetInstance(T* value) {
    Engine::AppStatic<InstanceSlot<T>>::Get().value.Reset(value);
}

// Clears the slot only when it still holds `value` (a later instance may have taken it).
template <class T>
void ClearInstance(const T* value) {
    auto* slot = Engine::AppStatic<InstanceSlot<T>>::Find();
    if (slot && slot->value.Get() == value) slot->value.Reset();
}

// For singletons whose first instance lives for the app's life: the first takes the slot and its object is
// kept across scene loads; a later one destroys its own object. True when `value` is the instance.
template <class T>
bool ClaimKeptInstance(T* value) {
    if (T* existing = GetInstance<T>(); existing && existing != value) {
        Engine::Object::Destroy(value->gameObject());
        return false;
    }
    SetInstance(value);
    // Only the instance's own object is kept: kept under its parent, the whole scene root around it (a
    // menu's interface root) would outlive every load.
    Engine::Transform* transform = value->gameObject()->transform();
    if (transform->Parent()) transform->SetParent(nullptr, true);
    Engine::Object::DontDestroyOnLoad(value->gameObject());
    return true;
}

}  // namespace Quornix::Foundation
