/*
 * Runs an effect as a control action by handing a copy to the hero's effect handler and then
 * asking that handler whether it still holds an equal one. The handler decides how long the action
 * lasts; Disable only removes the effect, and IsFinished turns true as a result.
 */
#include "effects/actions/TemporaryAction.h"

#include "effects/core/TemporaryEffectHandler.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/Log.h"

namespace Quornix::Effects::ActionResolver {

bool TemporaryAction::IsFinished() const {
    auto* handler = _temporaryEffectHandler.Get();
    return !handler || !_temporary || !handler->ContainsInEffects(*_temporary);
}

void TemporaryAction::Enable(Engine::GameObject& hero) {
    Engine::Log::Info("ULTA  temporary activate");
    if (_isNeedToHideWeapon) {
        _weaponSystem.Reset(hero.GetComponent<Heroes::WeaponSystem>());
        if (auto* weapons = _weaponSystem.Get()) {
            weapons->ForceEndAttack();
            weapons->HideWeapon();
        }
    }
    _temporaryEffectHandler.Reset(hero.GetComponent<Core::TemporaryEffectHandler>());
    // The handler gets a clone, while _temporary stays here as the key that IsFinished and Disable
    // look the effect up by.
    if (auto* handler = _temporaryEffectHandler.Get(); handler && _temporary)
        handler->Handle(&hero, _temporary->CloneTemporary());
}

void TemporaryAction::Update() {
    // Polling the handler covers both an effect that ran out by itself and one that Disable
    // removed.
    if (!_isNeedToHideWeapon || !IsFinished()) return;
    if (auto* weapons = _weaponSystem.Get()) weapons->ShowWeapon();
}

void TemporaryAction::Disable() {
    if (auto* handler = _temporaryEffectHandler.Get(); handler && _temporary) handler->Remove(*_temporary);
}

std::shared_ptr<ConflictableAction> TemporaryAction::Clone() const {
    return std::make_shared<TemporaryAction>(_temporary ? _temporary->CloneTemporary() : nullptr, Priority(),
                                             _isNeedToHideWeapon);
}

}  // namespace Quornix::Effects::ActionResolver
