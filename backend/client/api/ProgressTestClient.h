/*
 * Sets a level through one of the server's testing routes.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class ProgressTestClient : public BaseServerAPI {
public:
    // The value is sent without a range check and the reply is empty, so the caller must reload
    // the profile to see the effect.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> SetLevelAsync(std::int32_t level) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Testing::SetLevel, level,
                                                  CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
