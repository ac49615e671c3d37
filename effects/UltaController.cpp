/*
 * Passes the invulnerability switches on to the hero's PlayerDamageHandler, doing nothing when the
 * object has none, and answers 0 for every character's ulta animation.
 */
#include "effects/UltaController.h"

#include "heroes/PlayerDamageHandler.h"

namespace Quornix::Effects {

void UltaController::EnableInvulnerable() {
    if (auto* handler = GetComponent<Heroes::PlayerDamageHandler>()) handler->EnableInvulnerable();
}

void UltaController::DisableInvulnerable() {
    if (auto* handler = GetComponent<Heroes::PlayerDamageHandler>()) handler->DisableInvulnerable();
}

float UltaAssigner::GetUltaAnimationByID(int /*characterId*/) {
    return 0;
}

}  // namespace Quornix::Effects
