/*
 * Asks the server, through a testing route, to add a random character; the call sends no
 * parameters, so the client has no say in which one.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class CharacterTestClient : public BaseServerAPI {
public:
    // The reply is empty, so the added character has to be found by reading the character data
    // again.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> AddNewRandomCharacter() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Testing::AddNewRandomCharacter,
                                                  CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
