/*
 * Makes the scene's HUD component reachable through Current from its Awake on, and answers
 * IsGameEnd from the roster's flag, so the HUD keeps no round state itself.
 */
#include "heroes/BattleHud.h"

#include "foundation/util/SceneInstance.h"
#include "heroes/BattleRoster.h"

namespace Quornix::Heroes {

BattleHud* BattleHud::Current() {
    return Foundation::GetInstance<BattleHud>();
}

bool BattleHud::IsGameEnd() {
    const BattleRoster* roster = BattleRoster::Current();
    return roster && roster->IsGameEnd();
}

void BattleHud::Awake() {
    Foundation::SetInstance<BattleHud>(this);
}

void BattleHud::OnDestroy() {
    Foundation::ClearInstance<BattleHud>(this);
}

}  // namespace Quornix::Heroes
