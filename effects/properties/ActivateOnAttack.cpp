#include "effects/properties/ActivateOnAttack.h"

#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Time.h"

namespace Quornix::Effects {

void ActivateOnAttack::Activate(Core::GameObject* sourceObject, Core::GameObject* targetObject,
                                float activationPower) {
    Core::PropertyUsesDecorator::Activate(sourceObject, targetObject, activationPower);
    // A chain the handler turned away never runs, so it must not fire either.
    if (Refused()) return;
    auto* weapons = targetObject ? targetObject->GetComponent<Heroes::WeaponSystem>() : nullptr;
    // The subscription ends with this link, so the listener never outlives it.
    if (weapons) _weaponSystem.Subscribe(*weapons, [this](Heroes::DamageHandler*, float) { OnDamage(); });
}

void ActivateOnAttack::OnDamage() {
    const std::int64_t frame = Engine::Time::FrameCount();
    if (frame == _lastFrame) return;
    _lastFrame = frame;
    ActivateProperty();
}

void ActivateOnAttack::Deactivate() {
    Core::PropertyUsesDecorator::Deactivate();
    _weaponSystem.Unsubscribe();
}

std::shared_ptr<Core::PropertyUsesDecorator> ActivateOnAttack::CreateDerivedClassInstance(
    std::shared_ptr<Core::ITemporary> inner, std::shared_ptr<Core::IProperty> prop) const {
    auto copy = std::make_shared<ActivateOnAttack>(std::move(inner), std::move(prop));
    copy->wrapper = wrapper;
    copy->isTopWrapper = isTopWrapper;
    return copy;
}

}  // namespace Quornix::Effects
