/*
 * Throws a hero along a spline by handing the path to its flight component, with the weapon hidden
 * meanwhile. Enable stores both components, and Update polls IsFinished and brings the weapon back
 * once the flight component is gone or no longer enabled.
 */
#include "effects/actions/Catapulta.h"

#include "heroes/CatapultSplineMovement.h"
#include "heroes/weapons/WeaponSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Spline.h"

namespace Quornix::Effects::ActionResolver {

Catapulta::Catapulta(Engine::Spline* trajectory, float radiusOfEnd)
    : ConflictableAction(PRIORITY), _radiusOfEnd(radiusOfEnd) {
    _trajectory.Reset(trajectory);
}

bool Catapulta::IsFinished() const {
    const Heroes::CatapultSplineMovement* movement = _splineMovement.Get();
    return !movement || !movement->Enabled();
}

void Catapulta::Enable(Engine::GameObject& hero) {
    auto* movement = hero.GetComponent<Heroes::CatapultSplineMovement>();
    // Leaving before the weapon is looked up keeps _weaponSystem empty, so the Update that finds
    // the action finished has no weapon to show.
    if (!movement) return;
    _splineMovement.Reset(movement);
    movement->EnableSplineMovement(_radiusOfEnd, _trajectory.Get());
    _weaponSystem.Reset(hero.GetComponent<Heroes::WeaponSystem>());
    if (Heroes::WeaponSystem* weapons = _weaponSystem.Get()) weapons->HideWeapon();
}

void Catapulta::Update() {
    // The weaponShown latch limits the show to one call if updates continue after the landing.
    if (!IsFinished() || weaponShown) return;
    weaponShown = true;
    if (Heroes::WeaponSystem* weapons = _weaponSystem.Get()) weapons->ShowWeapon();
}

std::shared_ptr<ConflictableAction> Catapulta::Clone() const {
    return std::make_shared<Catapulta>(_trajectory.Get(), _radiusOfEnd);
}

}  // namespace Quornix::Effects::ActionResolver
