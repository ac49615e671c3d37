/*
 * Fetches the permissions settings from the server as one record.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

// Only reads permissions; nothing in this class checks or applies them, so that is up to the
// caller.
class PermissionsClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Settings::PermissionsSettings>>>
    GetPermissions() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Settings::PermissionsSettings>>(
            ServerEnvironment::Permissions::GetPermissions, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
