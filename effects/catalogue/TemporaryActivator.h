#pragma once
#include <memory>
#include <vector>

#include "effects/ComponentEventSubscription.h"
#include "effects/ZarnTemporaryEffectHandler.h"
#include "effects/catalogue/StacksInput.h"
#include "effects/catalogue/TemporariesHolder.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Component.h"

namespace Quornix::Effects {

// Fires the effects of the hero's weapon: one holder per effect record, fed by the hero's stacks; a full
// holder hands a clone of its effect to the hero's own handler. Runs only where the hero is owned (the
// master for bots); rebuilt at every weapon change.
class TemporaryActivator : public Engine::Component {
public:
    static constexpr std::size_t InitialHolders = 3;

    const std::vector<std::unique_ptr<TemporariesHolder>>& Holders() const { return _holders; }

    void OnStacked(const StacksInput::Kind& stackType, int value);
    void WeaponSystemOnWeaponChanged(const Heroes::Weapon& newWeaponData);
    void AddHolders(const Heroes::Weapon& newWeaponData);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<std::unique_ptr<TemporariesHolder>> _holders;
    Engine::Ref<ZarnTemporaryEffectHandler> _handler;
    Engine::Ref<StacksInput> _stacksInput;
    Engine::Ref<Heroes::WeaponSystem> _weaponSystem;
    ComponentEventSubscription<StacksInput, const StacksInput::Kind&, int> stacked;
    ComponentEventSubscription<Heroes::WeaponSystem, const Heroes::Weapon&, Heroes::WeaponAbstractAction*>
        weaponChanged;
};

}  // namespace Quornix::Effects
