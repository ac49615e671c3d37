/*
 * Fetches the version data with one argument-free call through CallServerAsync and returns its
 * handler, keeping no state.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class VersionsClient : public BaseServerAPI {
public:
    // The reply is one AllVersionsResponseData object held by shared_ptr, not a RecordList.
    std::shared_ptr<
        IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Versions::AllVersionsResponseData>>>
    GetAllVersions() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Versions::AllVersionsResponseData>>(
            ServerEnvironment::Versions::GetAllVersions, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
