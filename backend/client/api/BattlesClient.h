/*
 * Wraps the server's battle routes in typed calls, each returning a response handler instead of
 * the result itself. The class adds no state of its own, so nothing here ties one call to another;
 * a call is just a route, a reply type and CookieAction::Ignore.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class BattlesClient : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Battles::BattleSettings>>>
    GetSettingsAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Battles::BattleSettings>>(
            ServerEnvironment::Battles::GetSettings, CookieAction::Ignore);
    }
    // Sends no battle data: the route alone tells the server the outcome. DefeatAsync has the same
    // signature and reply type, so mixing up the two would still compile.
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Battles::BattleContentInfo>>>
    VictoryAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Battles::BattleContentInfo>>(
            ServerEnvironment::Battles::Victory, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Battles::BattleContentInfo>>>
    DefeatAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Battles::BattleContentInfo>>(
            ServerEnvironment::Battles::Defeat, CookieAction::Ignore);
    }
    // The reply type carries no data, so a caller cannot read the new count from this handler.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> IncreaseSpecialChestCounterAsync() const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Battles::IncreaseSpecialChestCounter,
                                                  CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
