#pragma once
#include <functional>
#include <memory>

#include "effects/core/PoweredProperty.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects::Core {

// What both stateless forms share: the function, nothing to undo, clones with the same function and power.
template <class Self, class Function>
class StatelessPropertyCore : public PoweredProperty {
public:
    explicit StatelessPropertyCore(Function handle) : handle(std::move(handle)) {}
    void Deactivate() override {}
    std::shared_ptr<IProperty> Clone() const override {
        auto copy = std::make_shared<Self>(handle);
        copy->SetPower(power);
        return copy;
    }

protected:
    Function handle;
};

// A stateless action at each firing on a component of the target, with Power x the chain's power.
// SimpleStatelessProperty<T> hands the function the source object; SimpleStatelessProperty<S, T> needs a
// component S on the source too and hands it instead.
template <class TComponentSource, class TComponentTarget = void>
class SimpleStatelessProperty
    : public StatelessPropertyCore<SimpleStatelessProperty<TComponentSource, TComponentTarget>,
                                   std::function<void(TComponentSource&, TComponentTarget&, float)>> {
public:
    using Function = std::function<void(TComponentSource&, TComponentTarget&, float)>;
    explicit SimpleStatelessProperty(Function handle)
        : StatelessPropertyCore<SimpleStatelessProperty, Function>(std::move(handle)) {}

    void Activate(GameObject* sourceObject, GameObject* targetObject, float activationPower) override {
        if (!this->handle || !sourceObject || !targetObject) return;
        auto* target = targetObject->GetComponent<TComponentTarget>();
        auto* source = sourceObject->GetComponent<TComponentSource>();
        if (target && source) this->handle(*source, *target, this->power * activationPower);
    }
};

template <class TComponent>
class SimpleStatelessProperty<TComponent, void>
    : public StatelessPropertyCore<SimpleStatelessProperty<TComponent, void>,
                                   std::function<void(TComponent&, GameObject*, float)>> {
public:
    using Function = std::function<void(TComponent&, GameObject* sourceObject, float)>;
    explicit SimpleStatelessProperty(Function handle)
        : StatelessPropertyCore<SimpleStatelessProperty, Function>(std::move(handle)) {}

    void Activate(GameObject* sourceObject, GameObject* targetObject, float activationPower) override {
        if (!this->handle || !targetObject) return;
        if (auto* component = targetObject->GetComponent<TComponent>())
            this->handle(*component, sourceObject, this->power * activationPower);
    }
};

}  // namespace Quornix::Effects::Core
