/*
 * Asks the server for its time through CallServerAsync and returns the handler for the reply,
 * keeping no state.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class TimeClient : public BaseServerAPI {
public:
    // DateTime is wrapped in StructResponseData here, not held through a shared_ptr.
    std::shared_ptr<IResponseHandler<StructResponseData<DateTime>>> GetServerTime() const {
        return CallServerAsync<StructResponseData<DateTime>>(ServerEnvironment::Time::GetTime,
                                                             CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
