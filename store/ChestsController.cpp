#include "store/ChestsController.h"

#include "backend/client/ServerAPI.h"

namespace Quornix::Store {

ChestsController::Handle ChestsController::GetDataResponse() {
    return VantrelLab::Nivorn::Client::ServerAPI::Chests().GetPropertiesAsync();
}

}  // namespace Quornix::Store
