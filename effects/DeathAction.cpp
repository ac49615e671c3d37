/*
 * Passes the weapon and source to the target's damage handler; without one nothing happens.
 */
#include "effects/DeathAction.h"

#include "heroes/DamageHandler.h"

namespace Quornix::Effects {

void DeathAction::Enable(Engine::GameObject& target) {
    if (auto* handler = target.GetComponent<Heroes::DamageHandler>()) handler->Death(weaponId, source);
}

}  // namespace Quornix::Effects
