#pragma once
#include <memory>

#include "effects/core/TemporaryDecorator.h"
#include "platform/engine/core/Object.h"

namespace Quornix::Effects::Core {

// A link that carries one property and decides when it fires.
class PropertyUsesDecorator : public TemporaryDecorator {
public:
    PropertyUsesDecorator(std::shared_ptr<ITemporary> decorated, std::shared_ptr<IProperty> property)
        : TemporaryDecorator(std::move(decorated)), property(std::move(property)) {}

    const std::shared_ptr<IProperty>& GetProperty() const { return property; }
    bool PropertyIsFree() const { return propertyIsFree; }
    void SetPropertyIsFree(bool value) { propertyIsFree = value; }
    // The power handed to the property when it fires.
    virtual float Power() const { return power; }
    void SetPower(float value) { power = value; }
    GameObject* SourceObject() const { return sourceObject.Get(); }
    GameObject* TargetObject() const { return forApplyProperty.Get(); }

    // Remembers target, source and power after the inner chain (also when the handler refused it).
    void Activate(GameObject* sourceObject, GameObject* targetObject, float power) override;
    // The inner chain first, then this link's property unless it is free.
    void Deactivate() override;

    // A fresh link of the same concrete kind with the given chain and property.
    virtual std::shared_ptr<PropertyUsesDecorator> CreateDerivedClassInstance(
        std::shared_ptr<ITemporary> inner, std::shared_ptr<IProperty> property) const = 0;
    std::shared_ptr<TemporaryDecorator> CreateDerivedClassInstace(
        std::shared_ptr<ITemporary> inner) const final;

protected:
    // Fires the property with the remembered objects and the power read through Power().
    void ActivateProperty();

    std::shared_ptr<IProperty> property;
    Engine::Ref<GameObject> forApplyProperty;
    Engine::Ref<GameObject> sourceObject;
    bool propertyIsFree = false;
    float power = 0;
};

}  // namespace Quornix::Effects::Core
