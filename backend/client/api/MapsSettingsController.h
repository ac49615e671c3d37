/*
 * Fetches the list of map settings from the server.
 */
#pragma once
#include <cstdint>
#include <string>

#include "backend/client/BaseServerAPI.h"
#include "backend/client/ServerEnvironment.h"
#include "backend/elo/EloResultModel.h"
#include "backend/records/Records.h"

namespace VantrelLab::Nivorn::Client {

// Despite its name this is a client like its siblings: it derives from BaseServerAPI, handles no
// requests and only makes an outgoing call.
class MapsSettingsController : public BaseServerAPI {
public:
    std::shared_ptr<IResponseHandler<RecordList<::VantrelLab::Nivorn::MapsSettings::MapSettingsItemModel>>>
    GetMapsAsync() const {
        return CallServerAsync<RecordList<::VantrelLab::Nivorn::MapsSettings::MapSettingsItemModel>>(
            ServerEnvironment::MapsSettings::GetMaps, CookieAction::Ignore);
    }
};

}  // namespace VantrelLab::Nivorn::Client
