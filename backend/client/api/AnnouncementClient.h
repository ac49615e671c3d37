/*
 * Asks the backend for its maintenance time with a single call that sends no data and passes
 * CookieAction::Ignore. The method returns the handler from the inherited CallServerAsync, and the
 * caller gets the time through that, not as a direct result.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class AnnouncementClient : public BaseServerAPI {
public:
    std::shared_ptr<
        IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Announcement::ServerMaintenanceTime>>>
    GetServerMaintenanceTime() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Announcement::ServerMaintenanceTime>>(
            ServerEnvironment::Announcement::GetServerMaintenanceTime, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
