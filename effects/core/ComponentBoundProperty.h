#pragma once
#include "effects/core/PoweredProperty.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects::Core {

// A property bound to one component of its current target: the first application, later applications
// on the same target and the undoing are told apart. Activation on another target undoes on the old
// one first. A held component that was destroyed is forgotten, never touched.
template <class TComponent>
class SpecificInitProperty : public PoweredProperty {
public:
    void Activate(GameObject* sourceObject, GameObject* targetObject, float activationPower) override {
        sourceObjectRef = sourceObject;
        if (TComponent* held = component.Get()) {
            if (targetObject && held->gameObject() == targetObject) {
                Reapply(*held, sourceObject, targetObject, activationPower);
                return;
            }
            Deactivate();
            sourceObjectRef = sourceObject;
        }
        TComponent* found = targetObject ? targetObject->GetComponent<TComponent>() : nullptr;
        component = found;
        haveComponent = found != nullptr;
        if (found) FirstApply(*found, sourceObject, targetObject, activationPower);
    }
    void Deactivate() override {
        if (TComponent* held = component.Get()) Deactivate(*held);
        component = nullptr;
        haveComponent = false;
    }

    GameObject* SourceObject() const { return sourceObjectRef.Get(); }
    bool HaveComponent() const { return haveComponent && component; }
    TComponent* HeldComponent() const { return component.Get(); }

protected:
    virtual void FirstApply(TComponent& target, GameObject* sourceObject, GameObject* targetObject,
                            float power) = 0;
    virtual void Reapply(TComponent& target, GameObject* sourceObject, GameObject* targetObject,
                         float power) = 0;
    virtual void Deactivate(TComponent& target) = 0;

    Engine::Ref<TComponent> component;
    bool haveComponent = false;
    Engine::Ref<GameObject> sourceObjectRef;
};

}  // namespace Quornix::Effects::Core
