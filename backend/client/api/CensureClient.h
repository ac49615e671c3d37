/*
 * Fetches the censure settings from the server as a single record.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Censure {

using Client::BaseServerAPI;
using Client::CookieAction;
using Client::IResponseHandler;
using Client::ServerEnvironment;

// The class lives in the Censure namespace while its base and helper types live in Client, so the
// using-declarations above are what let the short names resolve. Removing one breaks the build
// here.
class CensureClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Censure::CensureSettings>>>
    GetSettingsAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Censure::CensureSettings>>(
            ServerEnvironment::Censure::GetSettings, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Censure
