#include "ai/EscortBotBehaviourModelSetter.h"

#include "foundation/util/SceneInstance.h"

namespace Quornix::AI {

std::unique_ptr<Heroes::BotBrain> EscortBotBehaviourModelSetter::Make(
    const Heroes::BotBrain::Request& request) {
    auto brain = std::make_unique<EscortBotBehaviourModelSetter>();
    auto* commanders = BotCommandorController::Instance();
    auto record =
        commanders ? commanders->GetBotData(request.playerId, request.commanderIndex, request.team) : nullptr;
    brain->SetData(std::move(record), request.hero, request.agent);
    return brain;
}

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
