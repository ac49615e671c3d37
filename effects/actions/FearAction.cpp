/*
 * Marks the hero as afraid on its logic root and puts its weapon away, then undoes both in End.
 * Each component is looked up and checked on its own, so a hero lacking one still gets the other
 * half.
 */
#include "effects/actions/FearAction.h"

#include "heroes/PlayerLogicRoot.h"
#include "heroes/weapons/WeaponSystem.h"

namespace Quornix::Effects::ActionResolver {

void FearAction::Enable(Engine::GameObject& hero) {
    _plr.Reset(hero.GetComponent<Heroes::PlayerLogicRoot>());
    if (auto* plr = _plr.Get()) plr->SetIsFear(true);
    _weaponSystem.Reset(hero.GetComponent<Heroes::WeaponSystem>());
    if (auto* weapons = _weaponSystem.Get()) {
        weapons->ForceEndAttack();
        weapons->HideWeapon();
    }
}

void FearAction::End() {
    if (auto* plr = _plr.Get()) plr->SetIsFear(false);
    if (auto* weapons = _weaponSystem.Get()) weapons->ShowWeapon();
}

}  // namespace Quornix::Effects::ActionResolver
