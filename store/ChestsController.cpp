/*
 * Registers a factory for the chest controller with the player data, finds the live controller
 * there again, and requests the chest slots through the server API.
 */
#include "store/ChestsController.h"

#include "backend/client/ServerAPI.h"
#include "data/UserData.h"

namespace Quornix::Store {

ChestsController* ChestsController::Current() {
    return Data::UserData::FindController<ChestsController>();
}

void ChestsController::AddToUserData() {
    Data::UserData::AddInventoryController([] { return std::make_unique<ChestsController>(); });
}

ChestsController::Handle ChestsController::GetDataResponse() {
    return VantrelLab::Nivorn::Client::ServerAPI::Chests().GetPropertiesAsync();
}

}  // namespace Quornix::Store
