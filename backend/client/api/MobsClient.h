/*
 * Fetches the list of mob records from the server.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Mobs {

using Client::BaseServerAPI;
using Client::CookieAction;
using Client::IResponseHandler;
using Client::ServerEnvironment;

// Declared in the Mobs namespace, so it depends on the using-declarations above to reach the base
// class, the handler type and the route constants, all of which live in Client.
class MobsClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Mobs::MobItemModel>>> GetMobsAsync()
        const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Mobs::MobItemModel>>(
            ServerEnvironment::Mobs::GetMobs, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Mobs
