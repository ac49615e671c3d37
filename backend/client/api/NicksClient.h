/*
 * Changes a nick and reads the nick settings and the list of nick templates. Neither read feeds
 * the change automatically; a caller that wants to check a nick against the settings must do so
 * itself.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

class NicksClient : public BaseServerAPI {
public:
    // The text is sent as given, with no trimming or length check here, and an empty string is
    // passed on too. The reply carries no nick to read back.
    std::shared_ptr<IResponseHandler<EmptyResponseData>> ChangeNickAsync(const std::string& nick) const {
        return CallServerAsync<EmptyResponseData>(ServerEnvironment::Nicks::ChangeNick, nick,
                                                  CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<std::shared_ptr<::VantrelLab::Nivorn::Nicks::NicksSettings>>>
    GetSettingsAsync() const {
        return CallServerAsync<std::shared_ptr<::VantrelLab::Nivorn::Nicks::NicksSettings>>(
            ServerEnvironment::Nicks::GetSettings, CookieAction::Ignore);
    }
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::Nicks::NickTemplateModel>>>
    GetAllNicksAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::Nicks::NickTemplateModel>>(
            ServerEnvironment::Nicks::GetAllNicks, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
