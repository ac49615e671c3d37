/*
 * Waits for the escort mode's explosion signal, then strikes each listed prop that still exists.
 */
#include "battle/escort/FinalExplosions.h"

#include "battle/escort/EscortModeController.h"
#include "heroes/HeroGlobalData.h"

namespace Quornix::Battle {

void FinalExplosions::Start() {
    if (auto* mode = EscortModeController::EscortInstance())
        explosionConnection = mode->OnStartExplosion.Connect([this] {
            for (auto& prop : destroyingObjects)
                if (Heroes::DamageHandler* handler = prop.Get())
                    handler->Damage(0, 1, Heroes::HeroGlobalData{});
        });
}

void FinalExplosions::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    explosionConnection.Disconnect();
}

}  // namespace Quornix::Battle
