#pragma once
#include <functional>

#include "platform/engine/Object.h"
#include "platform/ui/Event.h"

namespace Quornix::Effects {

// A listener on an event of another component, which may be destroyed first. Removed by Unsubscribe or
// with its owner, so the listener never outlives whoever it calls.
template <class TComponent, class... Args>
class ComponentEventSubscription {
public:
    using EventMember = UI::Event<Args...> TComponent::*;

    ComponentEventSubscription() = default;
    ~ComponentEventSubscription() { Unsubscribe(); }
    ComponentEventSubscription(const ComponentEventSubscription&) = delete;
    ComponentEventSubscription& operator=(const ComponentEventSubscription&) = delete;

    // Replaces any earlier subscription.
    void Subscribe(TComponent& component, EventMember event, std::function<void(Args...)> handler) {
        Unsubscribe();
        source.Reset(&component);
        member = event;
        id = (component.*event).Add(std::move(handler));
    }
    void Unsubscribe() {
        if (TComponent* component = source.Get(); component && id) (component->*member).Remove(id);
        source.Reset();
        id = 0;
    }
    TComponent* Source() const { return source.Get(); }

private:
    Engine::Ref<TComponent> source;
    EventMember member = nullptr;
    int id = 0;
};

}  // namespace Quornix::Effects
