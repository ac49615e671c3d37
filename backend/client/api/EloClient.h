/*
 * Reports a battle's average enemy rating to the server and reads back rating results. The rating
 * arithmetic is not done here: the client sends one number and receives a profile.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

// Both calls return typed handlers, one for a single profile and the other for a list of results.
class EloClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Profile>>> RatingCalculateAsync(
        std::int32_t averageEnemyRating) const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Profile>>(
            ServerEnvironment::Elo::RatingCalculate, averageEnemyRating, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<Elo::EloResultModel>>> GetBattleResultAsync() const {
        return CallServerAsync<RecordList<Elo::EloResultModel>>(ServerEnvironment::Elo::BattleResults,
                                                                CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
