/*
 * Awake copies the scene's pairs into a map keyed by the kind's number, and the getters look a
 * kind up there and cast the component to the type asked for. Before Awake they all give null, and
 * later changes to the pairs have no effect until it runs again.
 */
#include "battle/net/ServiceLocatorLevelMode.h"

#include "battle/LevelController.h"
#include "battle/LevelModeControllerAbstract.h"
#include "battle/UIRootGame.h"
#include "battle/escort/SplineManager.h"
#include "foundation/audio/AudioController.h"
#include "heroes/InputController.h"

namespace Quornix::Battle {

void ServiceLocatorLevelMode::Awake() {
    _services.clear();
    // try_emplace leaves an existing key alone: with A and then B listed for kind 2, A stays, even
    // if A is unset.
    for (const auto& pair : _servicePairs)
        _services.try_emplace(static_cast<int>(pair.ServiceType), pair.ServiceComponent);
}

Heroes::InputController* ServiceLocatorLevelMode::GetInputController() const {
    return Find<Heroes::InputController>(ServiceTypeEnum::InputController);
}
AudioSystem::AudioController* ServiceLocatorLevelMode::GetAudioController() const {
    return Find<AudioSystem::AudioController>(ServiceTypeEnum::AudioController);
}
LevelController* ServiceLocatorLevelMode::GetLevelController() const {
    return Find<LevelController>(ServiceTypeEnum::LevelController);
}
UIRootGame* ServiceLocatorLevelMode::GetMapManager() const {
    return Find<UIRootGame>(ServiceTypeEnum::MapManager);
}
LevelModeControllerAbstract* ServiceLocatorLevelMode::GetLevelModeController() const {
    return Find<LevelModeControllerAbstract>(ServiceTypeEnum::LevelModeControllerAbstract);
}
SplineManager* ServiceLocatorLevelMode::GetSplineManager() const {
    return Find<SplineManager>(ServiceTypeEnum::SplineManager);
}

}  // namespace Quornix::Battle
