/*
 * Raises an animation flag and hides the weapon for a timed action, then reverses both in End
 * through the references Enable kept. Derived classes pick the flag in SetFlag.
 */
#include "effects/actions/SyncFlagAction.h"

#include "heroes/HeroSeams.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects::ActionResolver {

void SyncFlagAction::Enable(Engine::GameObject& hero) {
    // The accessor is an interface while the reference holds a Component, so it is cast here and
    // cast back in Accessor; a failed cast leaves only the timer running.
    _animator.Reset(dynamic_cast<Engine::Component*>(hero.GetComponent<Heroes::AnimatorFlagSync>()));
    _weaponSystem.Reset(hero.GetComponent<Heroes::WeaponSystem>());
    auto* accessor = Accessor();
    if (!accessor) return;
    SetFlag(*accessor, true);
    if (auto* weapons = _weaponSystem.Get()) {
        weapons->ForceEndAttack();
        weapons->HideWeapon();
    }
}

Heroes::AnimatorFlagSync* SyncFlagAction::Accessor() const {
    return dynamic_cast<Heroes::AnimatorFlagSync*>(_animator.Get());
}

void SyncFlagAction::End() {
    auto* accessor = Accessor();
    if (!accessor) return;
    SetFlag(*accessor, false);
    if (auto* weapons = _weaponSystem.Get()) weapons->ShowWeapon();
}

}  // namespace Quornix::Effects::ActionResolver
