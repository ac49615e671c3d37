#include "battle/LevelModeControllerAbstract.h"

#include "foundation/util/SceneInstance.h"

namespace Quornix::Battle {

LevelModeControllerAbstract* LevelModeControllerAbstract::Instance() {
    return Foundation::GetInstance<LevelModeControllerAbstract>();
}

void LevelModeControllerAbstract::Awake() {
    BattleRoster::Awake();
    Foundation::SetInstance<LevelModeControllerAbstract>(this);
}

void LevelModeControllerAbstract::OnDestroy() {
    Foundation::ClearInstance<LevelModeControllerAbstract>(this);
    BattleRoster::OnDestroy();
}

}  // namespace Quornix::Battle
