#pragma once
#include <memory>
#include <string>

namespace Quornix::Engine {
class GameObject;
}

namespace Quornix::Effects::Core {

using Engine::GameObject;

// Something an effect chain fires on a target: a change that may be undone later.
// Objects are passed for the call only; a property that keeps one keeps an Engine::Ref.
class IProperty {
public:
    virtual ~IProperty() = default;
    // Either object may be missing (a source destroyed meanwhile, damage from the level).
    virtual void Activate(GameObject* sourceObject, GameObject* targetObject, float power) = 0;
    virtual void Deactivate() = 0;
    virtual std::shared_ptr<IProperty> Clone() const = 0;
    // For logs; the type's name unless a property says more.
    virtual std::string ToString() const;
};

// A property that can hand out another property undoing it.
class IDiscardableProperty : public virtual IProperty {
public:
    virtual std::shared_ptr<IProperty> Discard() const = 0;
};

}  // namespace Quornix::Effects::Core
