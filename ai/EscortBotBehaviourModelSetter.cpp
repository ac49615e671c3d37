#include "ai/EscortBotBehaviourModelSetter.h"

#include "foundation/util/SceneInstance.h"

namespace Quornix::AI {

BotCommandorController* BotCommandorController::Instance() {
    return Foundation::GetInstance<BotCommandorController>();
}

void BotCommandorController::Awake() {
    Foundation::SetInstance<BotCommandorController>(this);
}

void BotCommandorController::OnDestroy() {
    Foundation::ClearInstance<BotCommandorController>(this);
}

}  // namespace Quornix::AI
