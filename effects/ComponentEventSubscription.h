#pragma once
#include <functional>

#include "platform/engine/core/Event.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Effects {

// A listener on an event of another component, which may be destroyed first. Removed by Unsubscribe or
// with its owner, so the listener never outlives whoever it calls.
template <class TComponent, class... Args>
class ComponentEventSubscription {
public:
    using EventMember = Engine::Event<Args...> TComponent::*;

    ComponentEventSubscription() = default;
    ComponentEventSubscription(const ComponentEventSubscription&) = delete;
    ComponentEventSubscription& operator=(const ComponentEventSubscription&) = delete;

    // Replaces any earlier subscription.
    void Subscribe(TComponent& component, EventMember event, std::function<void(Args...)> handler) {
        connection = (component.*event).Connect(std::move(handler));
        source.Reset(&component);
    }
    void Unsubscribe() {
        connection.Disconnect();
        source.Reset();
    }
    TComponent* Source() const { return source.Get(); }

private:
    Engine::Ref<TComponent> source;
    typename Engine::Event<Args...>::Connection connection;
};

}  // namespace Quornix::Effects
