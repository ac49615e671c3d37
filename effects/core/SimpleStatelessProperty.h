#pragma once
#include <functional>
#include <memory>

#include "effects/core/PoweredProperty.h"
#include "platform/engine/GameObject.h"

namespace Quornix::Effects::Core {

// A stateless action at each firing on a component of the target, with Power x the chain's power.
// SimpleStatelessProperty<T> hands the function the source object; SimpleStatelessProperty<S, T> needs a
// component S on the source too and hands it instead.
template <class TComponentSource, class TComponentTarget = void>
class SimpleStatelessProperty : public PoweredProperty {
public:
    using Function = std::function<void(TComponentSource&, TComponentTarget&, float)>;
    explicit SimpleStatelessProperty(Function handle) : handle(std::move(handle)) {}

    void Activate(GameObject* sourceObject, GameObject* targetObject, float activationPower) override {
        if (!handle || !sourceObject || !targetObject) return;
        auto* target = targetObject->GetComponent<TComponentTarget>();
        auto* source = sourceObject->GetComponent<TComponentSource>();
        if (target && source) handle(*source, *target, power * activationPower);
    }
    void Deactivate() override {}
    std::shared_ptr<IProperty> Clone() const override {
        auto copy = std::make_shared<SimpleStatelessProperty>(handle);
        copy->SetPower(power);
        return copy;
    }

private:
    Function handle;
};

template <class TComponent>
class SimpleStatelessProperty<TComponent, void> : public PoweredProperty {
public:
    using Function = std::function<void(TComponent&, GameObject* sourceObject, float)>;
    explicit SimpleStatelessProperty(Function handle) : handle(std::move(handle)) {}

    void Activate(GameObject* sourceObject, GameObject* targetObject, float activationPower) override {
        if (!handle || !targetObject) return;
        if (auto* component = targetObject->GetComponent<TComponent>())
            handle(*component, sourceObject, power * activationPower);
    }
    void Deactivate() override {}
    std::shared_ptr<IProperty> Clone() const override {
        auto copy = std::make_shared<SimpleStatelessProperty>(handle);
        copy->SetPower(power);
        return copy;
    }

private:
    Function handle;
};

}  // namespace Quornix::Effects::Core
