/*
 * Passes the stored weapon id and damage source to the hero's damage handler; without a handler,
 * enabling does nothing.
 */
#include "effects/actions/DeathAction.h"

#include "heroes/DamageHandler.h"

namespace Quornix::Effects::ActionResolver {

void DeathAction::Enable(Engine::GameObject& hero) {
    if (auto* handler = hero.GetComponent<Heroes::DamageHandler>()) handler->Death(_weaponId, _sourceDamage);
}

}  // namespace Quornix::Effects::ActionResolver
