/*
 * Supplies the request for the owned heroes and adds a rewarded hero locally.
 */
#include "data/inventory/CharactersController.h"

#include "backend/client/ServerAPI.h"

namespace Quornix::Data {

CharactersController::Handle CharactersController::GetDataResponse() {
    return VantrelLab::Nivorn::Client::ServerAPI::Characters().GetPropertiesAsync();
}

std::optional<CharactersController::Guid> CharactersController::AddItemLocal(const Reward& reward) {
    // A hero already owned keeps its level and gets no second record.
    AddAtFirstLevel(reward.ItemId, false);
    return reward.ItemId;
}

}  // namespace Quornix::Data
