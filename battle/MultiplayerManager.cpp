/*
 * Publishes the manager as the scene's instance from Awake until OnDestroy, with the base class's
 * own step run first in both.
 */
#include "battle/MultiplayerManager.h"

#include "foundation/util/SceneInstance.h"

namespace Quornix::Battle {

MultiplayerManager* MultiplayerManager::Instance() {
    return Foundation::GetInstance<MultiplayerManager>();
}

void MultiplayerManager::Awake() {
    BattleJoinInfo::Awake();
    Foundation::SetInstance(this);
}

void MultiplayerManager::OnDestroy() {
    BattleJoinInfo::OnDestroy();
    Foundation::ClearInstance(this);
}

}  // namespace Quornix::Battle
