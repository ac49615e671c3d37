/*
 * Raises a flag on the hero's animator accessor and puts the weapon away while the action runs,
 * then reverses both in End through the references that Enable stored.
 */
#include "effects/SyncFlagAction.h"

#include "battle/SyncAnimatorAccessor.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects::ActionResolver {

void SyncFlagAction::Enable(Engine::GameObject& hero) {
    _animator.Reset(hero.GetComponent<Battle::SyncAnimatorAccessor>());
    _weaponSystem.Reset(hero.GetComponent<Heroes::WeaponSystem>());
    auto* accessor = _animator.Get();
    // Without an accessor the weapon is left alone as well, so End, which makes the same check,
    // has nothing to undo.
    if (!accessor) return;
    SetFlag(*accessor, true);
    if (auto* weapons = _weaponSystem.Get()) {
        weapons->ForceEndAttack();
        weapons->HideWeapon();
    }
}

void SyncFlagAction::End() {
    auto* accessor = _animator.Get();
    if (!accessor) return;
    SetFlag(*accessor, false);
    if (auto* weapons = _weaponSystem.Get()) weapons->ShowWeapon();
}

}  // namespace Quornix::Effects::ActionResolver
