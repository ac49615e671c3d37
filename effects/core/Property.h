#pragma once
#include "effects/core/IProperty.h"
#include "platform/engine/core/GameObject.h"

namespace Quornix::Effects::Core {

// A property that acts between a component of the source and a component of the target, and only when
// both exist.
template <class TSourceComponent, class TTargetComponent>
class Property : public IProperty {
public:
    void Activate(GameObject* sourceObject, GameObject* targetObject, float power) final {
        auto* source = sourceObject ? sourceObject->GetComponent<TSourceComponent>() : nullptr;
        auto* target = targetObject ? targetObject->GetComponent<TTargetComponent>() : nullptr;
        if (source && target) Activate(*source, *target, power);
    }
    virtual void Activate(TSourceComponent& sourceComponent, TTargetComponent& targetComponent,
                          float power) = 0;
};

}  // namespace Quornix::Effects::Core
